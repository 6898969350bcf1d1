import { existsSync } from "node:fs";
import type { Plugin } from "vite";

// documentFonts: the font files a printed document embeds when a text of it falls
// outside the standard fonts' WinAnsi set (see printing/pdf-fonts.ts). They come from
// Debian's packages, which scripts/setup.sh installs: Liberation Sans (fonts-liberation2,
// the metrics of Helvetica) and DejaVu Sans (fonts-dejavu-core, for the symbols Liberation
// lacks). The module "virtual:document-fonts" gives each file's source for the renderer:
// in the page's build, the address of a file of the build (so it is embedded with the
// rest, and fetched only when a document needs it); in Node (the tests, the benchmarks'
// Node bundle), the file's own path, which the renderer reads from disk.
const ID = "virtual:document-fonts";
const RESOLVED = `\0${ID}`;

const FILES = {
  sansRegular: ["fonts-liberation2", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"],
  sansBold: ["fonts-liberation2", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"],
  symbolsRegular: ["fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"],
  symbolsBold: ["fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"],
} as const;

export function documentFonts(): Plugin {
  let building = false;
  return {
    name: "vantrel-document-fonts",
    configResolved(config) {
      building = config.command === "build";
    },
    resolveId(id) {
      return id === ID ? RESOLVED : null;
    },
    load(id, options) {
      if (id !== RESOLVED) return null;
      const missing = Object.values(FILES).filter(([, file]) => !existsSync(file));
      if (missing.length) {
        const packages = [...new Set(missing.map(([name]) => name))].join(" ");
        throw new Error(`document fonts: ${missing.map(([, file]) => file).join(", ")} not found; install ${packages} (scripts/setup.sh does)`);
      }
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
