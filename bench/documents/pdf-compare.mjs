// Holds two folders of PDFs (pdf-profile.mjs --save) against each other with poppler:
// page count, fonts, the text of every page as laid out, and every page's pixels at
// 100 dpi. Prints one line per file and exits non-zero on any difference.
// Usage: node bench/documents/pdf-compare.mjs BEFORE_DIR AFTER_DIR
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const [before, after] = process.argv.slice(2);
const run = (tool, ...args) => execFileSync(tool, args, { maxBuffer: 256 << 20 });
const pages = (file) => Number(/Pages:\s+(\d+)/.exec(run("pdfinfo", file).toString())[1]);
const fonts = (file) => run("pdffonts", file).toString().split("\n").slice(2).map((l) => l.replace(/\s+\d+\s+\d+\s*$/, "").trim()).filter(Boolean).sort().join("|");
const text = (file, page) => run("pdftotext", "-layout", "-f", String(page), "-l", String(page), file, "-").toString();
const pixels = (file, page) => run("pdftoppm", "-r", "100", "-gray", "-f", String(page), "-l", String(page), file);

let failures = 0;
for (const name of fs.readdirSync(before).filter((f) => f.endsWith(".pdf")).sort()) {
  const a = path.join(before, name);
  const b = path.join(after, name);
  const problems = [];
  if (!fs.existsSync(b)) problems.push("missing");
  else {
    const count = pages(a);
    if (pages(b) !== count) problems.push(`pages ${count} -> ${pages(b)}`);
    if (fonts(a) !== fonts(b)) problems.push("fonts differ");
    for (let page = 1; page <= Math.min(count, pages(b)); page++) {
      if (text(a, page) !== text(b, page)) problems.push(`page ${page} text differs`);
      const pa = pixels(a, page);
      const pb = pixels(b, page);
      let differing = pa.length === pb.length ? 0 : Infinity;
      for (let i = 0; i < pa.length && differing !== Infinity; i++) if (Math.abs(pa[i] - pb[i]) > 8) differing++;
      if (differing) problems.push(`page ${page}: ${differing} pixels differ`);
    }
  }
  if (problems.length) failures++;
  console.log(`${name.padEnd(28)} ${problems.length ? problems.join("; ") : "same"}`);
}
process.exit(failures ? 1 : 0);
