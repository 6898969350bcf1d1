// Vitest setup (every test file): the page's native bridge, backed by the real SQL
// plugin in a `sql_host` process with a fresh data folder per test file.
import { afterAll } from "vitest";
import { sqlHost, stopSqlHost } from "./sql-host";

globalThis.__webshell = {
  invoke: (command: string, args: Record<string, unknown> = {}) => sqlHost().invoke(command, args),
};

afterAll(async () => {
  await stopSqlHost();
});
