import type { Plugin } from "vite";
import { reactPdfLayoutChange, type TextChanges } from "./react-pdf-layout-change.ts";

// reactPdfBoundedRelayout: a change to the PDF renderer's pagination (@react-pdf/layout 5.2),
// so that a document's render costs in proportion to its pages, not their square. After
// each page break the renderer lays out everything that is left again, to find where the
// next page breaks: a 1,500-line invoice of 75 pages lays its lines out 75 times over.
// The next break depends only on the children that reach the next page, so only those are
// laid out; the children after them wait, as they are, and join the page once it has
// broken. That gives the same pages because the page being filled grows with its content
// (pagination lays it out without a height): a child's place in a column depends on the
// children before it only. So the change holds back only children that flow in the column
// (not fixed, not absolutely placed, no negative margin, no render prop), on a page whose
// own style leaves the column plain (no row, no wrap, no minimum height), and only when the
// last child laid out ends below the page's bottom edge, so that all those held back lie
// on a later page whatever the break: else the whole rest is laid out, as the renderer
// does. How the change is made, and how to build without it: react-pdf-layout-change.ts.

const HELPERS = `// Pagination, bounded: the children that wait unlaid behind a page, and how many fixed
// children end the page after them.
const unlaidTails = new WeakMap();
const canWaitUnlaidCache = new WeakMap();
const isNegativeLength = (value) => (typeof value === 'number' ? value < 0 : typeof value === 'string' && value.trim().startsWith('-'));
const canWaitUnlaid = (node) => {
    let can = canWaitUnlaidCache.get(node);
    if (can === undefined) {
        can = !isFixed(node) &&
            node.style?.position !== 'absolute' &&
            !isNegativeLength(node.style?.marginTop) &&
            !isNegativeLength(node.style?.marginBottom) &&
            !shouldResolveDynamicNodes(node);
        canWaitUnlaidCache.set(node, can);
    }
    return can;
};
const isPlainColumn = (page) => {
    const style = page.style || {};
    return (!style.flexDirection || style.flexDirection === 'column') &&
        (!style.flexWrap || style.flexWrap === 'nowrap') &&
        isNil(style.minHeight);
};
const outerHeight = (node) => (node.box?.height || 0) + (node.box?.marginTop || 0) + (node.box?.marginBottom || 0);
// The children of a page laid out whole (the first page) that lie past the child crossing
// its bottom edge: they wait as they are, so that the split looks at what reaches the page.
const holdBack = (children, wrapArea) => {
    let flowEnd = children.length;
    while (flowEnd > 0 && isFixed(children[flowEnd - 1]))
        flowEnd -= 1;
    let crossing = 0;
    while (crossing < flowEnd && getTop(children[crossing]) + (children[crossing].box?.height || 0) <= wrapArea + 1)
        crossing += 1;
    if (crossing + 1 >= flowEnd || !canWaitUnlaid(children[crossing]))
        return null;
    const tail = children.slice(crossing + 1, flowEnd);
    if (!tail.every(canWaitUnlaid))
        return null;
    const fixedAfter = children.slice(flowEnd);
    return { kept: [...children.slice(0, crossing + 1), ...fixedAfter], tail, fixedAfter: fixedAfter.length };
};
// Splits a page's children at its bottom edge, with those that waited behind it put back
// in their place after the split, before the fixed children that end the page; and where
// in what goes on the children start that were checked before.
const splitAhead = (page, children, wrapArea, contentArea) => {
    const held = unlaidTails.get(page) || (isPlainColumn(page) ? holdBack(children, wrapArea) : null);
    const [currentChildren, nextChildren] = splitNodes(wrapArea, contentArea, held?.kept || children);
    if (!held)
        return [currentChildren, nextChildren, nextChildren.length];
    const end = nextChildren.length - held.fixedAfter;
    return [currentChildren, [...nextChildren.slice(0, end), ...held.tail, ...nextChildren.slice(end)], end];
};
// The page after a break, laid out as far as its next break can reach.
const relayoutAhead = (page, relayout, wrapArea, contentArea, checkedFrom) => {
    const children = page.children;
    if (!isPlainColumn(page))
        return relayout(page);
    let flowEnd = children.length;
    while (flowEnd > 0 && isFixed(children[flowEnd - 1]))
        flowEnd -= 1;
    const fixedAfter = children.slice(flowEnd);
    let reach = contentArea * 1.5;
    for (;;) {
        let count = 0;
        let measured = 0;
        while (count < flowEnd && measured <= reach) {
            measured += outerHeight(children[count]);
            count += 1;
        }
        if (count >= flowEnd || !canWaitUnlaid(children[count - 1]))
            return relayout(page);
        // Those that waited behind the page before were checked then.
        for (let i = count; i < Math.min(checkedFrom, flowEnd); i += 1) {
            if (!canWaitUnlaid(children[i]))
                return relayout(page);
        }
        const ahead = relayout(Object.assign({}, page, { children: [...children.slice(0, count), ...fixedAfter] }));
        const last = ahead.children[count - 1];
        if (last.box.top + last.box.height > wrapArea + 1) {
            unlaidTails.set(ahead, { tail: children.slice(count, flowEnd), fixedAfter: fixedAfter.length });
            return ahead;
        }
        reach *= 2;
    }
};
`;

const CHANGES: TextChanges = [
  ["const splitPage$1 = (page, pageNumber, fontStore, yoga) => {", `${HELPERS}const splitPage$1 = (page, pageNumber, fontStore, yoga) => {`],
  [
    "    const [currentChilds, nextChilds] = splitNodes(wrapArea, contentArea, dynamicPage.children);",
    "    const [currentChilds, nextChilds, checkedFrom] = splitAhead(page, dynamicPage.children, wrapArea, contentArea);",
  ],
  [
    "    const nextPage = relayout(Object.assign({}, page, {\n        props: nextProps,\n        box: nextBox,\n        children: nextChilds,\n    }));",
    "    const nextPage = relayoutAhead(Object.assign({}, page, {\n        props: nextProps,\n        box: nextBox,\n        children: nextChilds,\n    }), relayout, wrapArea, contentArea, checkedFrom);",
  ],
];

export function reactPdfBoundedRelayout(): Plugin {
  return reactPdfLayoutChange("bounded-relayout", CHANGES);
}
