/// <reference types="vitest/config" />
import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { documentFonts } from "./vite-plugins/document-fonts.ts";
import { preloadAppChunk, preloadFirstScreenFaces } from "./vite-plugins/page-preloads.ts";
import { reactPdfBoundedRelayout } from "./vite-plugins/react-pdf-bounded-relayout.ts";
import { reactPdfStaticFlow } from "./vite-plugins/react-pdf-static-flow.ts";

// The build output is embedded into the executable (see src/CMakeLists.txt, which
// embeds every file of dist): one page, the start-up script (the app's frame and the
// dashboard) and one stylesheet with 8-character content hashes; every other page is a
// chunk loaded on its first visit or once the dashboard has its figures (see
// app/routes.tsx), and the PDF renderer a worker started by the first PDF the page makes;
// the font files a document embeds (documentFonts) are fetched only by a document that
// needs them.
// package.json's "sideEffects" names the only modules that do something when evaluated,
// so that a module reached through a folder's index.ts but used only by other pages
// stays out of the start-up script.
/** The renderer's own steps, for the page and for the PDF worker. */
const pdfRenderer = () => [reactPdfStaticFlow(), reactPdfBoundedRelayout(), documentFonts()];

export default defineConfig({
  plugins: [react(), tailwindcss(), preloadAppChunk(), preloadFirstScreenFaces(), ...pdfRenderer()],
  // The PDF worker (printing/pdf-render-worker.ts) is a bundle of its own, with the renderer
  // as the page would have it; a module, so that it loads its chunks as the page does.
  worker: { format: "es", plugins: pdfRenderer },
  base: "/",
  resolve: { alias: { "@": fileURLToPath(new URL(".", import.meta.url)) } },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
    modulePreload: { polyfill: false },
  },
  test: {
    environment: "node",
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**", "dist/**"],
    // The bridge on the real SQL plugin (tests/host/sql_host); see test/README.md.
    setupFiles: ["./test/setup.ts"],
    globalSetup: ["./test/global-setup.ts"],
    // Through Vite, so that the tests render with reactPdfStaticFlow's change.
    server: { deps: { inline: [/@react-pdf[\\/](renderer|layout)[\\/]/] } },
    testTimeout: 20000,
    hookTimeout: 20000,
  },
});
