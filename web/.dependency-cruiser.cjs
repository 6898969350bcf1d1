// The front end's layer rule, checked by `npm run layers` and by scripts/test.sh.
//
// Each folder of web/ is one room; a room imports only rooms of the layers below its own,
// never a room of its own layer, so no folder imports one that imports it back:
//
//   app                                    (the root, routes, layout, start-up)
//   printing, dashboard                    (the documents as printed and previewed; the start page)
//   invoices, quotes, contacts, products,  (the subsystems)
//   purchasing, settings
//   documents                              (what invoices and quotes share as documents)
//   ui                                     (the kit and the generic list, form and detail parts;
//                                           the pickers' search in ui/option-list/)
//   data                                   (the database, settings store, cache keys, money, dates)
//
// One folder reaches another only through its index.ts. The route table is the exception:
// it imports the page modules (`*-page.tsx`) themselves, lazily, so that each page stays a
// chunk of its own and importing a folder's index.ts never pulls in its pages.
//
// Type-only imports count like any other. Tests (`*.test.ts(x)`) and the test kits of
// web/test sit above every layer and may import any module; no product module imports them.
const LAYERS = [
  ["data"],
  ["ui"],
  ["documents"],
  ["invoices", "quotes", "contacts", "products", "purchasing", "settings"],
  ["printing", "dashboard"],
  ["app"],
];

const TESTS = ["\\.test\\.tsx?$", "^test/"];
const FOLDERS = LAYERS.flat();
const folders = (names) => `^(${names.join("|")})/`;

/** One rule per folder: none of its own layer's other folders, nor any of a layer above. */
const layerRules = LAYERS.flatMap((layer, level) =>
  layer.map((folder) => {
    const notBelow = FOLDERS.filter((other) => other !== folder && LAYERS.findIndex((l) => l.includes(other)) >= level);
    return {
      name: `layer-${folder}`,
      comment: `${folder}/ may import only ${LAYERS.slice(0, level).flat().join(", ") || "itself"}`,
      severity: "error",
      from: { path: `^${folder}/`, pathNot: TESTS },
      to: { path: folders(notBelow) },
    };
  }),
).filter((rule) => rule.to.path !== "^()/");

module.exports = {
  forbidden: [
    ...layerRules,
    {
      name: "through-index",
      comment: "a folder reaches another only through its index.ts (the route table has its own rule)",
      severity: "error",
      from: { path: "^([a-z-]+)/", pathNot: [...TESTS, "^app/routes\\.tsx$"] },
      to: { path: folders(FOLDERS), pathNot: ["^$1/", "^[a-z-]+/index\\.ts$"] },
    },
    {
      name: "routes-through-index-or-pages",
      comment:
        "the route table imports a folder's index.ts, or a page module directly so that the page " +
        "is a chunk of its own (lazily, see lazyPage in app/routes.tsx; the dashboard is in the start-up script)",
      severity: "error",
      from: { path: "^app/routes\\.tsx$" },
      to: { path: folders(FOLDERS.filter((f) => f !== "app")), pathNot: ["^[a-z-]+/index\\.ts$", "^[a-z-]+/[a-z-]+-page\\.tsx$"] },
    },
    {
      name: "no-tests-in-product",
      comment: "no product module imports a test or a test kit",
      severity: "error",
      from: { pathNot: TESTS },
      to: { path: TESTS },
    },
    {
      name: "no-cycles",
      comment: "no module imports one that imports it back, directly or around a ring",
      severity: "error",
      from: { pathNot: TESTS },
      to: { circular: true },
    },
    {
      name: "resolvable",
      comment: "every import resolves (Vite's virtual modules are the build's own)",
      severity: "error",
      from: {},
      to: { couldNotResolve: true, pathNot: "^virtual:" },
    },
    {
      name: "folders-known",
      comment: "a new folder of web/ takes its place in LAYERS above before anything imports it",
      severity: "error",
      from: {},
      to: { path: "^[a-z-]+/", pathNot: [folders([...FOLDERS, "test", "vite-plugins", "node_modules"])] },
    },
  ],
  options: {
    doNotFollow: { path: "node_modules" },
    exclude: { path: ["^node_modules/", "^dist/"] },
    tsConfig: { fileName: "tsconfig.json" },
    tsPreCompilationDeps: true,
    enhancedResolveOptions: { exportsFields: ["exports"], conditionNames: ["import", "require", "node", "default", "types"] },
  },
};
