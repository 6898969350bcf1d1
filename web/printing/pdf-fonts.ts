// The faces of a printed document. The standard Helvetica faces are referenced by name
// and print only the WinAnsi set; a document whose every text is within it keeps them.
// One text outside it (ł, Ольга, ≥, ✓, ㎡, a separator such as U+202F) and the whole
// document prints in embedded faces: Liberation Sans, which has Helvetica's metrics,
// DejaVu Sans for the symbols Liberation lacks, and WenQuanYi Micro Hei for Chinese,
// Japanese and Korean and the signs only it has, each face only when a character of the
// document needs it, weight by weight (document-faces.ts). The renderer embeds the glyphs
// used of each, and the page fetches a face's file on the first document that needs it.
import { isValidElement, type ReactElement, type ReactNode } from "react";
import { Font, type Styles } from "@react-pdf/renderer";
import fontFiles from "virtual:document-fonts";
import coverage from "virtual:document-font-coverage";
import { chooseFaces, type FaceName, type Weight, type WeightedText } from "./document-faces";
import { wordsAsTyped } from "./pdf-words";
import { fitsWinAnsi } from "./win-ansi";

type Style = Styles[string];

// A family of one face each, so that a stack names faces, not weights: a bold text whose
// character only the regular face has prints in the regular face.
const FAMILY: Readonly<Record<FaceName, string>> = {
  sansRegular: "Liberation Sans",
  sansBold: "Liberation Sans Bold",
  symbolsRegular: "DejaVu Sans",
  symbolsBold: "DejaVu Sans Bold",
  cjk: "WenQuanYi Micro Hei",
};
// The face of the collection file that the documents print with.
const CJK_FACE = "WenQuanYiMicroHei";

export { fitsWinAnsi } from "./win-ansi";

/** The weight a style sets, or null when it leaves it to the text around it. */
function styleWeight(style: unknown): Weight | null {
  if (Array.isArray(style)) return style.reduce<Weight | null>((weight, part) => styleWeight(part) ?? weight, null);
  const family = (style as Style | undefined)?.fontFamily;
  return family === "Helvetica-Bold" ? "bold" : family === "Helvetica" ? "regular" : null;
}

/**
 * Every text the element prints, in the weight it prints in. The documents' parts are
 * plain functions of their props (no hooks), so they are called here as React would.
 * Texts computed per page (render props) print page numbers only and are left out.
 */
export function printedTexts(node: ReactNode, weight: Weight = "regular", texts: WeightedText[] = []): WeightedText[] {
  if (typeof node === "string" || typeof node === "number") {
    texts.push({ text: String(node), weight });
  } else if (Array.isArray(node)) {
    for (const child of node) printedTexts(child, weight, texts);
  } else if (isValidElement<{ children?: ReactNode; style?: unknown }>(node)) {
    if (typeof node.type === "function") printedTexts((node.type as (props: unknown) => ReactNode)(node.props), weight, texts);
    else printedTexts(node.props.children, styleWeight(node.props.style) ?? weight, texts);
  }
  return texts;
}

let registered = false;

function registerEmbeddedFonts(): void {
  if (registered) return;
  registered = true;
  const faces: [FaceName, string, number, string?][] = [
    ["sansRegular", fontFiles.sansRegular, 400],
    ["sansBold", fontFiles.sansBold, 700],
    ["symbolsRegular", fontFiles.symbolsRegular, 400],
    ["symbolsBold", fontFiles.symbolsBold, 700],
    // One weight: bold text of these scripts prints in it.
    ["cjk", fontFiles.cjk, 400, CJK_FACE],
  ];
  for (const [face, src, fontWeight, postscriptName] of faces) {
    Font.register({ family: FAMILY[face], fonts: [{ src, fontWeight, ...(postscriptName ? { postscriptName } : {}) }] });
  }
}

const embeddedSheets = new WeakMap<object, Map<string, object>>();

/** The sheet with each Helvetica face replaced by the stack chosen for its weight; a face
 *  no character needs is in no stack, so its file is not fetched. */
function embeddedSheet<T extends Record<string, Style>>(sheet: T, stacks: Record<Weight, FaceName[]>): T {
  let variants = embeddedSheets.get(sheet);
  if (!variants) embeddedSheets.set(sheet, (variants = new Map()));
  const key = `${stacks.regular.join()}|${stacks.bold.join()}`;
  let embedded = variants.get(key) as T | undefined;
  if (!embedded) {
    const families = (weight: Weight) => stacks[weight].map((face) => FAMILY[face]);
    const face = (style: Style): Style => {
      if (style.fontFamily === "Helvetica-Bold") return { ...style, fontFamily: families("bold"), fontWeight: 700 };
      if (style.fontFamily === "Helvetica") return { ...style, fontFamily: families("regular") };
      return style;
    };
    embedded = Object.fromEntries(Object.entries(sheet).map(([name, style]) => [name, face(style)])) as T;
    variants.set(key, embedded);
  }
  return embedded;
}

/** The document `build` makes from `sheet`: in the standard faces when every text it
 *  prints fits them, else in the embedded faces its characters need. Either way words
 *  wrap as typed. */
export function inPrintableFonts<T extends Record<string, Style>>(sheet: T, build: (s: T) => ReactElement): ReactElement {
  Font.registerHyphenationCallback(wordsAsTyped);
  const standard = build(sheet);
  const texts = printedTexts(standard);
  if (texts.every(({ text }) => fitsWinAnsi(text))) return standard;
  registerEmbeddedFonts();
  return build(embeddedSheet(sheet, chooseFaces(texts, coverage)));
}
