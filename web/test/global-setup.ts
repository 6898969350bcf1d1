// Once per Vitest run: one parent folder for every sql_host's data folder, removed at the
// end even when a worker was ended before it could clean up after itself.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

export default function setup(): () => void {
  const root = mkdtempSync(path.join(tmpdir(), "vantrel-sql-run-"));
  process.env.VANTREL_SQL_TMP = root;
  return () => rmSync(root, { recursive: true, force: true });
}
