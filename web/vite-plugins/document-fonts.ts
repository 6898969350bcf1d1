import { existsSync, readFileSync } from "node:fs";
import * as fontkit from "fontkit";
import type { Plugin } from "vite";

// documentFonts: the font files a printed document embeds when a text of it falls
// outside the standard fonts' WinAnsi set (see printing/pdf-fonts.ts). They come from
// Debian's packages, which scripts/setup.sh installs: Liberation Sans (fonts-liberation2,
// the metrics of Helvetica) and DejaVu Sans (fonts-dejavu-core, for the symbols Liberation
// lacks), and for Chinese, Japanese and Korean WenQuanYi Micro Hei (fonts-wqy-microhei:
// the smallest of Debian's fonts that has all three, 5.2 MB; Noto Sans CJK is 19.5 MB a
// weight, WenQuanYi Zen Hei 16.8 MB, Droid Sans Fallback has no Hangul and the others
// one script each). The module "virtual:document-fonts" gives each file's source for the renderer:
// in the page's build, the address of a file of the build (so it is embedded with the
// rest, and fetched only when a document needs it); in Node (the tests, the benchmarks'
// Node bundle), the file's own path, which the renderer reads from disk.
// "virtual:document-font-coverage" gives the code points each embedded face has, as
// ranges, face by face: a document's faces are chosen from them, weight by weight, and a
// document is checked against that choice before it is saved (printing/document-faces.ts).
const ID = "virtual:document-fonts";
const RESOLVED = `\0${ID}`;
const COVERAGE_ID = "virtual:document-font-coverage";
const COVERAGE_RESOLVED = `\0${COVERAGE_ID}`;

const FILES = {
  sansRegular: ["fonts-liberation2", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"],
  sansBold: ["fonts-liberation2", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"],
  symbolsRegular: ["fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"],
  symbolsBold: ["fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"],
  // A collection of two faces; the renderer takes the proportional one by name.
  cjk: ["fonts-wqy-microhei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"],
} as const;

/** The face of a collection the documents print with. */
export const CJK_FACE = "WenQuanYiMicroHei";

/** [first, last] code point ranges of the characters the face has a glyph for, as the
 *  renderer asks it (fontkit's hasGlyphForCodePoint). */
function faceRanges(file: string): [number, number][] {
  let font = fontkit.create(readFileSync(file)) as fontkit.Font | fontkit.FontCollection;
  if ("fonts" in font) font = font.fonts.find((face) => face.postscriptName === CJK_FACE) ?? font.fonts[0];
  const points = font.characterSet.filter((point) => font.hasGlyphForCodePoint(point)).sort((a, b) => a - b);
  const ranges: [number, number][] = [];
  for (const point of points) {
    const last = ranges[ranges.length - 1];
    if (last && last[1] === point - 1) last[1] = point;
    else if (!last || last[1] !== point) ranges.push([point, point]);
  }
  return ranges;
}

/** Each face's ranges, by the names of `FILES`. */
function coverage(): Record<string, [number, number][]> {
  return Object.fromEntries(Object.entries(FILES).map(([name, [, file]]) => [name, faceRanges(file)]));
}

function missingFiles(): string | null {
  const missing = Object.values(FILES).filter(([, file]) => !existsSync(file));
  if (!missing.length) return null;
  const packages = [...new Set(missing.map(([name]) => name))].join(" ");
  return `document fonts: ${missing.map(([, file]) => file).join(", ")} not found; install ${packages} (scripts/setup.sh does)`;
}

export function documentFonts(): Plugin {
  let building = false;
  return {
    name: "vantrel-document-fonts",
    configResolved(config) {
      building = config.command === "build";
    },
    resolveId(id) {
      return id === ID ? RESOLVED : id === COVERAGE_ID ? COVERAGE_RESOLVED : null;
    },
    load(id, options) {
      if (id !== RESOLVED && id !== COVERAGE_RESOLVED) return null;
      const missing = missingFiles();
      if (missing) throw new Error(missing);
      if (id === COVERAGE_RESOLVED) return `export default ${JSON.stringify(coverage())};`;
      const entries = Object.entries(FILES);
      if (building && !options?.ssr) {
        return [
          ...entries.map(([name, [, file]]) => `import ${name} from ${JSON.stringify(`${file}?url`)};`),
          `export default { ${entries.map(([name]) => name).join(", ")} };`,
        ].join("\n");
      }
      return `export default ${JSON.stringify(Object.fromEntries(entries.map(([name, [, file]]) => [name, file])))};`;
    },
  };
}
