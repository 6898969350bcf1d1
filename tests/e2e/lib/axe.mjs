// axe-core run inside the page: the rules a screen reader's user and a keyboard user
// depend on, judged on the page as it is drawn now.
import fs from "node:fs";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const AXE_SOURCE = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

// Runs in the page: loads axe once per document, then checks the whole document with
// every rule but colour contrast: the colours are the theme's fixed tokens and the
// accent the user picks, a matter of the look rather than of a page's markup.
const RUN_AXE = `
const done = arguments[arguments.length - 1];
if (!window.axe) (0, eval)(arguments[0]);
window.axe.run(document, { resultTypes: ["violations"], rules: { "color-contrast": { enabled: false } } }).then(
  (results) => done(results.violations.map((v) => ({ id: v.id, impact: v.impact,
    nodes: v.nodes.map((n) => n.target.join(" ") + " — " + n.failureSummary.replace(/\\s+/g, " ").slice(0, 200)) }))),
  (error) => done([{ id: "axe-failed", impact: "critical", nodes: [String(error)] }]));`;

/**
 * The serious and critical violations on the page now, as "rule: element — why" lines;
 * an empty list when there are none.
 */
export async function seriousViolations(app) {
  const violations = await app.executeAsyncScript(RUN_AXE, AXE_SOURCE);
  return violations
    .filter((v) => v.impact === "serious" || v.impact === "critical")
    .flatMap((v) => v.nodes.map((node) => `${v.id}: ${node}`));
}
