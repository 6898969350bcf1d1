// The faces of a printed document. The standard Helvetica faces are referenced by name
// and print only the WinAnsi set; a document whose every text is within it keeps them.
// One text outside it (ł, Ольга, ≥, ✓, a separator such as U+202F) and the whole
// document prints in Liberation Sans, which has Helvetica's metrics, with DejaVu Sans for
// the symbols Liberation lacks; the renderer embeds the glyphs used of each, and the page
// fetches the font files on the first such document only.
import { isValidElement, type ReactElement, type ReactNode } from "react";
import { Font, type Styles } from "@react-pdf/renderer";
import fontFiles from "virtual:document-fonts";

type Style = Styles[string];

const SANS = "Liberation Sans";
const SYMBOLS = "DejaVu Sans";

// ASCII, Latin-1 and what WinAnsi puts at 0x80-0x9F; line breaks are the layout's. The
// renderer would also print U+2010, U+2011 and U+202F, but as "-" and U+00A0, so a text
// holding them would not read back as stored.
const WIN_ANSI = /^[\t\n\r\x20-\x7E\xA0-\xFF€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ]*$/u;

export function fitsWinAnsi(text: string): boolean {
  return WIN_ANSI.test(text);
}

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
}

const embeddedSheets = new WeakMap<object, object>();

/** The sheet with each Helvetica face replaced by its embedded counterpart. */
function embeddedSheet<T extends Record<string, Style>>(sheet: T): T {
  let embedded = embeddedSheets.get(sheet) as T | undefined;
  if (!embedded) {
    const face = (style: Style): Style => {
      if (style.fontFamily === "Helvetica-Bold") return { ...style, fontFamily: [SANS, SYMBOLS], fontWeight: 700 };
      if (style.fontFamily === "Helvetica") return { ...style, fontFamily: [SANS, SYMBOLS] };
      return style;
    };
    embedded = Object.fromEntries(Object.entries(sheet).map(([key, style]) => [key, face(style)])) as T;
    embeddedSheets.set(sheet, embedded);
  }
  return embedded;
}

/** The document `build` makes from `sheet`: in the standard faces when every text it
 *  prints fits them, else in the embedded ones. */
export function inPrintableFonts<T extends Record<string, Style>>(sheet: T, build: (s: T) => ReactElement): ReactElement {
  const standard = build(sheet);
  if (printedTexts(standard).every(fitsWinAnsi)) return standard;
  registerEmbeddedFonts();
  return build(embeddedSheet(sheet));
}
