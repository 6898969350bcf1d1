// Vitest setup (every test file): the page's native bridge, backed by the real SQL
// plugin in a `sql_host` process with a fresh data folder per test file.
import { configure } from "@testing-library/dom";
import { afterAll } from "vitest";
import { sqlHost, stopSqlHost } from "./sql-host";

globalThis.__webshell = {
  invoke: (command: string, args: Record<string, unknown> = {}) => sqlHost().invoke(command, args),
};

// Page tests wait on the real plugin, which answers slowly on a busy machine.
configure({ asyncUtilTimeout: 5000 });

afterAll(async () => {
  await stopSqlHost();
});
