// A fresh, throw-away desktop for one test: its own home, XDG folders, user folders
// (Desktop, Downloads), a folder outside every file scope, and a default handler for
// web, mail and phone addresses that only records what it was given, so that a link
// the program hands to the desktop never starts a real browser.
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";

const APP_IDENTIFIER = "com.oskerfield.vantrel";
const RECORDER_DESKTOP_ID = "vantrel-e2e-recorder.desktop";
const RECORDED_TYPES = [
  "x-scheme-handler/http",
  "x-scheme-handler/https",
  "x-scheme-handler/mailto",
  "x-scheme-handler/tel",
  "inode/directory",
];

/**
 * Creates the folders and files. `options.desktopOutsideHome` puts the desktop folder
 * outside $HOME, so that its own scope can be told apart from the home scope.
 */
export async function createTestEnvironment(options = {}) {
  const root = await fs.mkdtemp(path.join(os.tmpdir(), "vantrel-e2e-"));
  const home = path.join(root, "home");
  const env = {
    root,
    home,
    dataHome: path.join(home, ".local", "share"),
    configHome: path.join(home, ".config"),
    cacheHome: path.join(home, ".cache"),
    stateHome: path.join(home, ".local", "state"),
    runtimeDir: path.join(root, "runtime"),
    desktop: options.desktopOutsideHome ? path.join(root, "desktop") : path.join(home, "Desktop"),
    downloads: path.join(home, "Downloads"),
    documents: path.join(home, "Documents"),
    outside: path.join(root, "outside"),
    recordedUrlsFile: path.join(root, "opened-urls.txt"),
    programLog: path.join(root, "program.log"),
    programPidFile: path.join(root, "program.pid"),
    exitCodeFile: path.join(root, "program.exit-code"),
  };
  env.appDataDir = path.join(env.dataHome, APP_IDENTIFIER);
  env.databasePath = path.join(env.appDataDir, "zell.db");

  for (const dir of [env.dataHome, env.configHome, env.cacheHome, env.stateHome, env.desktop,
    env.downloads, env.documents, env.outside, path.join(env.dataHome, "applications")]) {
    await fs.mkdir(dir, { recursive: true });
  }
  await fs.mkdir(env.runtimeDir, { recursive: true, mode: 0o700 });

  // Read by GLib for g_get_user_special_dir (the $DESKTOP and $DOWNLOAD scopes).
  await fs.writeFile(path.join(env.configHome, "user-dirs.dirs"), [
    `XDG_DESKTOP_DIR="${env.desktop}"`,
    `XDG_DOWNLOAD_DIR="${env.downloads}"`,
    `XDG_DOCUMENTS_DIR="${env.documents}"`,
    "",
  ].join("\n"));

  // The recorder: GIO launches it with the address as its one argument.
  const recorder = path.join(root, "record-opened-url");
  await fs.writeFile(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${env.recordedUrlsFile}'\n`, { mode: 0o755 });
  await fs.writeFile(path.join(env.dataHome, "applications", RECORDER_DESKTOP_ID), [
    "[Desktop Entry]",
    "Type=Application",
    "Name=Opened-address recorder",
    `Exec=${recorder} %u`,
    "NoDisplay=true",
    `MimeType=${RECORDED_TYPES.join(";")};`,
    "",
  ].join("\n"));
  await fs.writeFile(path.join(env.configHome, "mimeapps.list"), [
    "[Default Applications]",
    ...RECORDED_TYPES.map((t) => `${t}=${RECORDER_DESKTOP_ID}`),
    "",
  ].join("\n"));

  return env;
}

/** The variables that point a process at the test's desktop. */
export function environmentVariables(env) {
  return {
    HOME: env.home,
    XDG_DATA_HOME: env.dataHome,
    XDG_CONFIG_HOME: env.configHome,
    XDG_CACHE_HOME: env.cacheHome,
    XDG_STATE_HOME: env.stateHome,
    XDG_RUNTIME_DIR: env.runtimeDir,
    GSETTINGS_BACKEND: "memory",
    // No accessibility bus in the test session: avoids its D-Bus time-outs.
    NO_AT_BRIDGE: "1",
  };
}

/** Addresses the desktop's default handler was asked to open, in order. */
export async function recordedUrls(env) {
  try {
    const text = await fs.readFile(env.recordedUrlsFile, "utf8");
    return text.split("\n").filter(Boolean);
  } catch (error) {
    if (error.code === "ENOENT") return [];
    throw error;
  }
}

export async function removeTestEnvironment(env) {
  await fs.rm(env.root, { recursive: true, force: true, maxRetries: 3 });
}
