import type { Plugin } from "vite";

// reactPdfStaticFlow: a change to the PDF renderer's page splitting (@react-pdf/layout 5.2).
// Each time the renderer splits a page that holds a render prop (the footer's "Page N of
// M"), it first lays the whole rest of the document out again with that prop rendered
// (bench/README.md, "PDF documents", has what that costs). A render prop inside a fixed,
// absolutely placed child of the page (the footer) cannot move what flows, so the split
// uses the page as it is, and once the pages are known only that child is laid out
// again with the page's number, not the whole page: the file is the same. The change is
// made on the library's text as Vite loads it (the installed package is never touched;
// the tests load the library through it too); a library whose text no longer matches
// stops the build, so an upgrade cannot drop it unnoticed. VANTREL_PDF_UNPATCHED=1 builds
// without it (bench/documents/pdf-profile.mjs measures both).
const MODULE = /[\\/]@react-pdf[\\/]layout[\\/]lib[\\/]index\.js$/;

// [what the library holds, what it becomes]
const CHANGES: [string, string][] = [
  [
    "const splitPage$1 = (page, pageNumber, fontStore, yoga) => {",
    `// Render props that can move the flow: any but those inside a fixed, absolutely placed child of the page.
const isFixedAbsolute = (node) => isFixed(node) && node.style?.position === 'absolute';
const flowHasDynamicNodes = (page) => isDynamic$1(page) ||
    (page.children || []).some((child) => !isFixedAbsolute(child) && shouldResolveDynamicNodes(child));
// Such a child is placed against the page alone: it is laid out again on its own, the rest keeps its layout.
const resolveFixedDynamicNodes = (props, page, fontStore, yoga) => {
    const children = (page.children || []).map((child) => {
        if (!shouldResolveDynamicNodes(child))
            return child;
        const alone = Object.assign({}, page, { children: [resolveDynamicNodes(props, child)] });
        return relayoutPage(alone, fontStore, yoga).children[0];
    });
    return Object.assign({}, page, { children });
};
const splitPage$1 = (page, pageNumber, fontStore, yoga) => {`,
  ],
  [
    "    const dynamicPage = resolveDynamicPage({ pageNumber }, page, fontStore, yoga);",
    "    const dynamicPage = flowHasDynamicNodes(page) ? resolveDynamicPage({ pageNumber }, page, fontStore, yoga) : page;",
  ],
  [
    "        subPageTotalPages: page.subPageTotalPages,\n    };\n    return resolveDynamicPage(props, page, fontStore, yoga);",
    "        subPageTotalPages: page.subPageTotalPages,\n    };\n    if (shouldResolveDynamicNodes(page) && !flowHasDynamicNodes(page))\n        return resolveFixedDynamicNodes(props, page, fontStore, yoga);\n    return resolveDynamicPage(props, page, fontStore, yoga);",
  ],
];

function patchReactPdfLayout(code: string): string {
  return CHANGES.reduce((text, [from, to]) => {
    if (text.split(from).length !== 2) {
      throw new Error(`reactPdfStaticFlow: @react-pdf/layout no longer holds ${JSON.stringify(from)}; update it in vite-plugins/react-pdf-static-flow.ts`);
    }
    return text.replace(from, () => to);
  }, code);
}

export function reactPdfStaticFlow(): Plugin {
  return {
    name: "react-pdf-static-flow",
    enforce: "pre",
    transform(code, id) {
      if (process.env.VANTREL_PDF_UNPATCHED === "1" || !MODULE.test(id.split("?")[0])) return null;
      return { code: patchReactPdfLayout(code), map: null };
    },
  };
}
