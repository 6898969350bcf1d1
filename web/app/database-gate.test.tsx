// @vitest-environment jsdom
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { afterEach, beforeEach, expect, it } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { createMemoryRouter } from "react-router";
import { installColorSchemeQuery } from "@/test/jsdom-layout";
import { freshDatabase } from "@/test/sql-host";
import { AppRoot } from "./app-root";
import { createQueryClient } from "./query-client";
import { routes } from "./routes";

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

  // Once the file is readable again, trying again opens the book.
  rmSync(host.databaseFile);
  fireEvent.click(screen.getByRole("button", { name: "Try again" }));
  expect(await screen.findByRole("heading", { level: 1, name: "Invoices" })).toBeTruthy();
  expect(screen.queryByText("The database could not be opened")).toBeNull();
});
