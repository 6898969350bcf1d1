import type { Plugin } from "vite";
import { reactPdfLayoutChange, type TextChanges } from "./react-pdf-layout-change.ts";

// reactPdfStaticFlow: a change to the PDF renderer's page splitting (@react-pdf/layout 5.2).
// Each time the renderer splits a page that holds a render prop (the footer's "Page N of
// M"), it first lays the whole rest of the document out again with that prop rendered
// (bench/README.md, "PDF documents", has what that costs). A render prop inside a fixed,
// absolutely placed child of the page (the footer) cannot move what flows, so the split
// uses the page as it is, and once the pages are known only that child is laid out
// again with the page's number, not the whole page: the file is the same. How the change
// is made, and how to build without it: react-pdf-layout-change.ts.

// [what the library holds, what it becomes]
const CHANGES: TextChanges = [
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

export function reactPdfStaticFlow(): Plugin {
  return reactPdfLayoutChange("static-flow", CHANGES);
}
