// The page's preload links, written into index.html at build time: the first screen's
// font faces and the app's chunk arrive with the start-up script instead of after it.
import type { Plugin, Rolldown } from "vite";

type OutputChunk = Rolldown.OutputChunk;

// The faces the first screen's text is set in (the sidebar, the header, the dashboard).
// A face is fetched only once text laid out in it, that is after the database has opened
// and React has rendered; the page's first paint of text then waited for them.
const FIRST_SCREEN_FACES = [
  "inter-latin-400-normal",
  "inter-latin-500-normal",
  "inter-latin-600-normal",
  "inter-latin-700-normal",
  "space-grotesk-latin-600-normal",
  "space-mono-latin-700-normal",
];

/** Preload links in the page for those faces' files, so they arrive with the script. */
export function preloadFirstScreenFaces(): Plugin {
  return {
    name: "vantrel-preload-first-screen-faces",
    apply: "build",
    transformIndexHtml(_html, { bundle }) {
      const files = Object.keys(bundle ?? {}).filter((file) =>
        FIRST_SCREEN_FACES.some((face) => new RegExp(`^assets/${face}-[\\w-]{8}\\.woff2$`).test(file)),
      );
      if (files.length !== FIRST_SCREEN_FACES.length) {
        throw new Error(`first-screen faces: found ${files.join(", ") || "none"} of ${FIRST_SCREEN_FACES.join(", ")}`);
      }
      return files.map((file) => ({
        tag: "link",
        attrs: { rel: "preload", as: "font", type: "font/woff2", crossorigin: true, href: `/${file}` },
        injectTo: "head",
      }));
    },
  };
}

/**
 * Module preload links in the page for the app's chunk (app/start-app.tsx) and the chunks
 * it imports: the start-up script imports it only after it has begun the database's
 * load, and without them the fetch would begin only then.
 */
export function preloadAppChunk(): Plugin {
  return {
    name: "vantrel-preload-app-chunk",
    apply: "build",
    transformIndexHtml(_html, { bundle }) {
      const chunks = new Map<string, OutputChunk>();
      for (const item of Object.values(bundle ?? {})) if (item.type === "chunk") chunks.set(item.fileName, item);
      const app = [...chunks.values()].find((chunk) => chunk.facadeModuleId?.endsWith("/app/start-app.tsx"));
      if (!app) throw new Error("app chunk: no chunk for app/start-app.tsx");
      const files = new Set<string>();
      const visit = (chunk: OutputChunk) => {
        if (chunk.isEntry || files.has(chunk.fileName)) return;
        files.add(chunk.fileName);
        for (const file of chunk.imports) visit(chunks.get(file)!);
      };
      visit(app);
      return [...files].map((file) => ({
        tag: "link",
        attrs: { rel: "modulepreload", crossorigin: true, href: `/${file}` },
        injectTo: "head",
      }));
    },
  };
}
