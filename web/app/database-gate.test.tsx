// @vitest-environment jsdom
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { createMemoryRouter } from "react-router";
import { installColorSchemeQuery } from "@/test/jsdom-layout";
import { freshDatabase } from "@/test/sql-host";
import { AppRoot } from "./app-root";
import { createQueryClient } from "./query-client";
import { routes } from "./routes";
import { installLayoutShims } from "@/test/jsdom-layout";

// The frame and the lists watch their sizes, which jsdom does not lay out.
beforeAll(installLayoutShims);

beforeEach(installColorSchemeQuery);
afterEach(cleanup);

it("shows why the database could not be opened and where it is, never an empty book, and recovers on retry", async () => {
  const host = await freshDatabase({ load: false });
  mkdirSync(path.dirname(host.databaseFile), { recursive: true });
  writeFileSync(host.databaseFile, "these are not the pages of a database, only some text ".repeat(4));

  const router = createMemoryRouter(routes, { initialEntries: ["/invoices"] });
  render(<AppRoot queryClient={createQueryClient()} router={router} />);

  expect(await screen.findByRole("heading", { name: "The database could not be opened" })).toBeTruthy();
  expect(screen.getByText("while executing migrations: error returned from database: (code: 26) file is not a database")).toBeTruthy();
  expect(screen.getByText(host.databaseFile)).toBeTruthy();
  expect(screen.queryByText(/No invoices found/)).toBeNull();
  expect(screen.queryByRole("link")).toBeNull();
  expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual(["Try again"]);

  // Once the file is readable again, trying again opens the book, with its schema.
  rmSync(host.databaseFile);
  fireEvent.click(screen.getByRole("button", { name: "Try again" }));
  expect(await screen.findByRole("heading", { level: 1, name: "Invoices" })).toBeTruthy();
  expect(screen.queryByText("The database could not be opened")).toBeNull();
  const count = { db: "sqlite:zell.db", query: "SELECT COUNT(*) AS n FROM categories", values: [] };
  expect(await host.invoke("plugin:sql|select", count)).toEqual([{ n: 19 }]);
});

describe("with the load begun before the first render", () => {
  // A page of its own: no database handle left from an earlier test.
  const freshPage = async () => {
    vi.resetModules();
    const [{ AppRoot }, { openDatabase }, { createQueryClient }, { routes }] = await Promise.all([
      import("./app-root"),
      import("./database-opening"),
      import("./query-client"),
      import("./routes"),
    ]);
    const start = (path: string, opening: ReturnType<typeof openDatabase>) =>
      render(
        <AppRoot
          queryClient={createQueryClient()}
          router={createMemoryRouter(routes, { initialEntries: [path] })}
          databaseOpening={opening}
        />,
      );
    return { openDatabase, start };
  };

  it.each([
    ["had failed before the first render", true],
    ["fails after the first render", false],
  ])("a load that %s shows the error screen, and trying again loads anew", async (_, settleFirst) => {
    const host = await freshDatabase({ load: false });
    mkdirSync(path.dirname(host.databaseFile), { recursive: true });
    writeFileSync(host.databaseFile, "these are not the pages of a database, only some text ".repeat(4));
    const page = await freshPage();
    const opening = page.openDatabase();
    if (settleFirst) await opening.promise.catch(() => {});
    page.start("/invoices", opening);
    if (settleFirst) expect(screen.getByRole("heading", { name: "The database could not be opened" })).toBeTruthy();
    expect(await screen.findByText(host.databaseFile)).toBeTruthy();
    expect(screen.queryByRole("link")).toBeNull();

    rmSync(host.databaseFile);
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(await screen.findByRole("heading", { level: 1, name: "Invoices" })).toBeTruthy();
  });

  it.each([
    ["have been read", true],
    ["have failed", false],
  ])("draws the frame once the first screen's reads %s, not before", async (_, succeed) => {
    await freshDatabase({ load: false });
    const page = await freshPage();
    let settle: (ok: boolean) => void = () => {};
    let asked = false;
    const opening = page.openDatabase(() => {
      asked = true;
      return new Promise((resolve, reject) => (settle = (ok) => (ok ? resolve(null) : reject(new Error("read failed")))));
    });
    page.start("/", opening);
    await waitFor(() => expect(asked).toBe(true));
    expect(screen.queryByRole("heading", { level: 1 })).toBeNull();
    settle(succeed);
    expect(await screen.findByRole("heading", { level: 1, name: "Dashboard" })).toBeTruthy();
  });

  it("draws the frame and its page on the first render once the load has finished", async () => {
    await freshDatabase({ load: false });
    const page = await freshPage();
    const opening = page.openDatabase();
    await opening.promise;
    page.start("/", opening);
    expect(screen.getByRole("heading", { level: 1, name: "Dashboard" })).toBeTruthy();
    expect(screen.getByRole("link", { name: /Invoices/ })).toBeTruthy();
  });
});

it("says what it is doing while the indexes for fast reads are built, then draws the page", async () => {
  await freshDatabase({ load: false });
  vi.resetModules();
  const [{ AppRoot }, { createQueryClient }, { routes }, { READ_INDEXES }] = await Promise.all([
    import("./app-root"),
    import("./query-client"),
    import("./routes"),
    import("@/data/read-indexes"),
  ]);
  // The third index waits until the test has seen the line (on a large book each takes
  // seconds; here the statements are held, then run on the real plugin).
  const bridge = globalThis.__webshell!;
  const original = bridge.invoke;
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  let creates = 0;
  const invoke = vi.spyOn(bridge, "invoke").mockImplementation(async (command, args, body) => {
    if (command === "plugin:sql|execute" && String((args as { query?: string }).query).startsWith("CREATE INDEX")) {
      if (++creates === 3) await held;
    }
    return original(command, args, body);
  });
  render(<AppRoot queryClient={createQueryClient()} router={createMemoryRouter(routes, { initialEntries: ["/"] })} />);

  expect(await screen.findByText(`Preparing the book for fast reads… (3 of ${READ_INDEXES.length})`)).toBeTruthy();
  expect(screen.getByRole("status").textContent).toMatch(/^Preparing the book/);
  release();
  expect(await screen.findByRole("heading", { level: 1, name: "Dashboard" })).toBeTruthy();
  expect(screen.queryByText(/Preparing the book/)).toBeNull();
  invoke.mockRestore();
});
