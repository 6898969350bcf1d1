// @vitest-environment jsdom
// What the database screen says for each kind of file that cannot be opened: the books
// are made for real (the real SQL plugin), then changed as another program or version
// would leave them, and the page loads them as at a start of the program.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, render, screen } from "@testing-library/react";
import { createMemoryRouter } from "react-router";
import { installColorSchemeQuery } from "@/test/jsdom-layout";
import { freshDatabase, SqlHost } from "@/test/sql-host";
import { loadFaultOf } from "./database-faults";

beforeEach(installColorSchemeQuery);
afterEach(cleanup);

const DB = "sqlite:zell.db";
const KEPT = "The file is kept as it is: nothing was written to it.";
const CHECK_ACCESS = "Check that the file and its folder can be read and written, then try again.";

// A book made by this program, then changed by `changes`, as its file's bytes.
async function bookChangedBy(changes: string[]): Promise<Buffer> {
  const maker = new SqlHost();
  try {
    await maker.invoke("plugin:sql|load", { db: DB });
    for (const query of changes) await maker.invoke("plugin:sql|execute", { db: DB, query, values: [] });
    // Everything into the main file, so that the file alone is the whole book.
    await maker.invoke("plugin:sql|select", { db: DB, query: "PRAGMA wal_checkpoint", values: [] });
    return readFileSync(maker.databaseFile);
  } finally {
    await maker.stop();
  }
}

// Every page after the first 4 KB overwritten: the header reads, the rest does not.
async function bookWithDamagedPages(): Promise<Buffer> {
  const bytes = await bookChangedBy([]);
  bytes.fill(0xab, 4096);
  return bytes;
}

const faults: Array<[string, () => Promise<Buffer>, string, string]> = [
  [
    "a file that is not a database",
    async () => Buffer.from("these are not the pages of a database, only some text ".repeat(4)),
    "The file is damaged, or it is not a Vantrel book.",
    KEPT,
  ],
  ["a book whose pages are damaged", bookWithDamagedPages, "The file is damaged, or it is not a Vantrel book.", KEPT],
  [
    "a book whose setting up was not finished",
    () => bookChangedBy(["UPDATE _schema_migrations SET success = 0"]),
    "The file is damaged: setting it up was not finished.",
    KEPT,
  ],
  [
    "a book from a newer version",
    () =>
      bookChangedBy([
        "INSERT INTO _schema_migrations (version, description, success, checksum, execution_time) " +
          "VALUES (2, 'later_change', 1, x'00', 0)",
      ]),
    "The file was made by a newer version of Vantrel.",
    KEPT,
  ],
  [
    "a book from a different version",
    () => bookChangedBy(["UPDATE _schema_migrations SET checksum = x'00'"]),
    "The file was made by a different version of Vantrel.",
    KEPT,
  ],
];

describe("the database screen", () => {
  // Each case loads the whole app afresh (the first also compiles it): slow on a busy machine.
  it.each(faults)("for %s says what is wrong, and that the file is kept as it is", async (_, make, what, advice) => {
    const bytes = await make();
    const host = await freshDatabase({ load: false });
    mkdirSync(path.dirname(host.databaseFile), { recursive: true });
    writeFileSync(host.databaseFile, bytes);
    vi.resetModules();
    const [{ AppRoot }, { createQueryClient }, { routes }] = await Promise.all([
      import("./app-root"),
      import("./query-client"),
      import("./routes"),
    ]);
    render(<AppRoot queryClient={createQueryClient()} router={createMemoryRouter(routes, { initialEntries: ["/"] })} />);

    expect(await screen.findByRole("heading", { name: "The database could not be opened" })).toBeTruthy();
    expect(screen.getByText(what)).toBeTruthy();
    expect(screen.getByText(new RegExp(`^${advice}`))).toBeTruthy();
    expect(screen.queryByText(CHECK_ACCESS)).toBeNull();
    expect(screen.getByText(host.databaseFile)).toBeTruthy();
    expect(screen.getByRole("button", { name: "Try again" })).toBeTruthy();
    // Kept as it is: not a byte of it changed.
    expect(readFileSync(host.databaseFile).equals(bytes)).toBe(true);
  }, 60_000);
});

// The shell's texts for faults a test cannot bring about on a file of its own (another
// process holding the lock, a full disk, a folder it may not write as root), and the
// ones above, each to what the screen says.
const texts: Array<[string, string, string]> = [
  ["error returned from database: (code: 26) file is not a database", "The file is damaged, or it is not a Vantrel book.", KEPT],
  ["error returned from database: (code: 11) database disk image is malformed", "The file is damaged, or it is not a Vantrel book.", KEPT],
  ["while executing migrations: error returned from database: (code: 267) malformed database schema (x)", "The file is damaged, or it is not a Vantrel book.", KEPT],
  ["migration 1 is partially applied; fix and remove row from `_schema_migrations` table", "The file is damaged: setting it up was not finished.", KEPT],
  ["migration 2 was previously applied but is missing in the resolved migrations", "The file was made by a newer version of Vantrel.", KEPT],
  ["migration 1 was previously applied but has been modified", "The file was made by a different version of Vantrel.", KEPT],
  ["while executing migrations: error returned from database: (code: 5) database is locked", "Another program is using the file.", "Close the other program"],
  ["while executing migration 1: error returned from database: (code: 13) database or disk is full", "The disk is full.", "Make room on the disk"],
  ["while executing migration 1: error returned from database: (code: 8) attempt to write a readonly database", "The file or its folder cannot be read or written.", CHECK_ACCESS],
  ["error returned from database: (code: 14) unable to open database file", "The file or its folder cannot be read or written.", CHECK_ACCESS],
  ["cannot create folder /x/com.oskerfield.vantrel: Permission denied", "The folder for the file cannot be made.", CHECK_ACCESS],
  ["pool timed out while waiting for an open connection", "The file could not be opened.", CHECK_ACCESS],
];

it.each(texts)("%s: %s", (reason, what, advice) => {
  const fault = loadFaultOf(reason);
  expect(fault.what).toBe(what);
  expect(fault.advice.startsWith(advice)).toBe(true);
});
