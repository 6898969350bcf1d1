// The faces of a printed document. The standard Helvetica faces are referenced by name
// and print only the WinAnsi set; a document whose every text is within it keeps them.
// One text outside it (ł, Ольга, ≥, ✓, a separator such as U+202F) and the whole
// document prints in Liberation Sans, which has Helvetica's metrics, with DejaVu Sans for
// the symbols Liberation lacks, and, when a text holds Chinese, Japanese or Korean, with
// WenQuanYi Micro Hei for those; the renderer embeds the glyphs used of each, and the
// page fetches a font file on the first document that needs it only.
import { isValidElement, type ReactElement, type ReactNode } from "react";
import { Font, type Styles } from "@react-pdf/renderer";
import fontFiles from "virtual:document-fonts";
import { wordsAsTyped } from "./pdf-words";
import { fitsWinAnsi } from "./win-ansi";

type Style = Styles[string];

const SANS = "Liberation Sans";
const SYMBOLS = "DejaVu Sans";
const CJK = "WenQuanYi Micro Hei";
// The face of the collection file that the documents print with.
const CJK_FACE = "WenQuanYiMicroHei";

// Chinese, Japanese and Korean letters, and their punctuation and full-width forms.
const CJK_TEXT = /[\p{sc=Han}\p{sc=Hiragana}\p{sc=Katakana}\p{sc=Hangul}\p{sc=Bopomofo}\u3000-\u303F\uFF00-\uFFEF]/u;

export function needsCjkFont(text: string): boolean {
  return CJK_TEXT.test(text);
}

export { fitsWinAnsi } from "./win-ansi";

/**
 * Every text the element prints. The documents' parts are plain functions of their
 * props (no hooks), so they are called here as React would. Texts computed per page
 * (render props) print page numbers only and are left out.
 */
export function printedTexts(node: ReactNode, texts: string[] = []): string[] {
  if (typeof node === "string" || typeof node === "number") {
    texts.push(String(node));
  } else if (Array.isArray(node)) {
    for (const child of node) printedTexts(child, texts);
  } else if (isValidElement<{ children?: ReactNode }>(node)) {
    if (typeof node.type === "function") printedTexts((node.type as (props: unknown) => ReactNode)(node.props), texts);
    else printedTexts(node.props.children, texts);
  }
  return texts;
}

let registered = false;

function registerEmbeddedFonts(): void {
  if (registered) return;
  registered = true;
  Font.register({
    family: SANS,
    fonts: [
      { src: fontFiles.sansRegular, fontWeight: 400 },
      { src: fontFiles.sansBold, fontWeight: 700 },
    ],
  });
  Font.register({
    family: SYMBOLS,
    fonts: [
      { src: fontFiles.symbolsRegular, fontWeight: 400 },
      { src: fontFiles.symbolsBold, fontWeight: 700 },
    ],
  });
  // One weight: bold text of these scripts prints in it.
  Font.register({ family: CJK, fonts: [{ src: fontFiles.cjk, fontWeight: 400, postscriptName: CJK_FACE }] });
}

const embeddedSheets = new WeakMap<object, Map<boolean, object>>();

/** The sheet with each Helvetica face replaced by its embedded counterparts; the CJK face
 *  only in the stack of a document that needs it, so that no other fetches its file. */
function embeddedSheet<T extends Record<string, Style>>(sheet: T, cjk: boolean): T {
  let variants = embeddedSheets.get(sheet);
  if (!variants) embeddedSheets.set(sheet, (variants = new Map()));
  let embedded = variants.get(cjk) as T | undefined;
  if (!embedded) {
    const stack = cjk ? [SANS, SYMBOLS, CJK] : [SANS, SYMBOLS];
    const face = (style: Style): Style => {
      if (style.fontFamily === "Helvetica-Bold") return { ...style, fontFamily: stack, fontWeight: 700 };
      if (style.fontFamily === "Helvetica") return { ...style, fontFamily: stack };
      return style;
    };
    embedded = Object.fromEntries(Object.entries(sheet).map(([key, style]) => [key, face(style)])) as T;
    variants.set(cjk, embedded);
  }
  return embedded;
}

/** The document `build` makes from `sheet`: in the standard faces when every text it
 *  prints fits them, else in the embedded ones. Either way words wrap as typed. */
export function inPrintableFonts<T extends Record<string, Style>>(sheet: T, build: (s: T) => ReactElement): ReactElement {
  Font.registerHyphenationCallback(wordsAsTyped);
  const standard = build(sheet);
  const texts = printedTexts(standard);
  if (texts.every(fitsWinAnsi)) return standard;
  registerEmbeddedFonts();
  return build(embeddedSheet(sheet, texts.some(needsCjkFont)));
}
