/// <reference types="vitest/config" />
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin, type Rolldown } from "vite";

type OutputChunk = Rolldown.OutputChunk;
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

// The faces the first screen's text is set in (the sidebar, the header, the dashboard).
// A face is fetched only once text laid out in it, that is after the database has opened
// and React has rendered; the page's first paint of text then waited for them.
const FIRST_SCREEN_FACES = [
  "inter-latin-400-normal",
  "inter-latin-500-normal",
  "inter-latin-600-normal",
  "inter-latin-700-normal",
  "space-grotesk-latin-600-normal",
  "space-mono-latin-700-normal",
];

/** Preload links in the page for those faces' files, so they arrive with the script. */
function preloadFirstScreenFaces(): Plugin {
  return {
    name: "vantrel-preload-first-screen-faces",
    apply: "build",
    transformIndexHtml(_html, { bundle }) {
      const files = Object.keys(bundle ?? {}).filter((file) =>
        FIRST_SCREEN_FACES.some((face) => new RegExp(`^assets/${face}-[\\w-]{8}\\.woff2$`).test(file)),
      );
      if (files.length !== FIRST_SCREEN_FACES.length) {
        throw new Error(`first-screen faces: found ${files.join(", ") || "none"} of ${FIRST_SCREEN_FACES.join(", ")}`);
      }
      return files.map((file) => ({
        tag: "link",
        attrs: { rel: "preload", as: "font", type: "font/woff2", crossorigin: true, href: `/${file}` },
        injectTo: "head",
      }));
    },
  };
}

/**
 * Module preload links in the page for the app's chunk (app/start-app.tsx) and the chunks
 * it imports: the start-up script imports it only after it has begun the database's
 * load, and without them the fetch would begin only then.
 */
function preloadAppChunk(): Plugin {
  return {
    name: "vantrel-preload-app-chunk",
    apply: "build",
    transformIndexHtml(_html, { bundle }) {
      const chunks = new Map<string, OutputChunk>();
      for (const item of Object.values(bundle ?? {})) if (item.type === "chunk") chunks.set(item.fileName, item);
      const app = [...chunks.values()].find((chunk) => chunk.facadeModuleId?.endsWith("/app/start-app.tsx"));
      if (!app) throw new Error("app chunk: no chunk for app/start-app.tsx");
      const files = new Set<string>();
      const visit = (chunk: OutputChunk) => {
        if (chunk.isEntry || files.has(chunk.fileName)) return;
        files.add(chunk.fileName);
        for (const file of chunk.imports) visit(chunks.get(file)!);
      };
      visit(app);
      return [...files].map((file) => ({
        tag: "link",
        attrs: { rel: "modulepreload", crossorigin: true, href: `/${file}` },
        injectTo: "head",
      }));
    },
  };
}

// The build output is embedded into the executable (see src/CMakeLists.txt, which
// embeds every file of dist): one page, the start-up script (the app's frame and the
// dashboard) and one stylesheet with 8-character content hashes; every other page is a
// chunk loaded on its first visit or once the dashboard has its figures (see
// app/routes.tsx), and the PDF renderer a chunk loaded on the first PDF the page makes.
// package.json's "sideEffects" names the only modules that do something when evaluated,
// so that a module reached through a folder's index.ts but used only by other pages
// stays out of the start-up script.
export default defineConfig({
  plugins: [react(), tailwindcss(), preloadAppChunk(), preloadFirstScreenFaces()],
  base: "/",
  resolve: { alias: { "@": fileURLToPath(new URL(".", import.meta.url)) } },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
    modulePreload: { polyfill: false },
  },
  test: {
    environment: "node",
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**", "dist/**"],
    // The bridge on the real SQL plugin (tests/host/sql_host); see test/README.md.
    setupFiles: ["./test/setup.ts"],
    globalSetup: ["./test/global-setup.ts"],
    testTimeout: 20000,
    hookTimeout: 20000,
  },
});
