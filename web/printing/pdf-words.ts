// Where the PDF renderer may wrap a text: at spaces and after hyphens the user typed,
// never with a hyphen of its own ("consul-" / "tation" is not what was typed). A word too
// long for any column a document prints it in (a long address, account or reference)
// may still break between any two of its characters, without a hyphen; Chinese and
// Japanese wrap between ideographs, as the renderer does of its own.

/** Words up to this many characters are kept whole: at the documents' sizes they fit
 *  every column that prints user text (the narrowest, the line description, takes about
 *  30 average letters). Longer ones may break anywhere. */
export const LONGEST_UNBROKEN_WORD = 20;

const IDEOGRAPHIC = /[\p{sc=Han}\p{sc=Hiragana}\p{sc=Katakana}\p{sc=Bopomofo}]/u;
const AFTER_TYPED_HYPHEN = /(?<=[^-]-)(?=[^-])/;

/** A part of a word after which a line may end, with no hyphen added. */
export interface WordPart {
  string: string;
  hyphen: null;
}

const characters = (text: string): string[] => [...new Intl.Segmenter(undefined, { granularity: "grapheme" }).segment(text)].map((s) => s.segment);

/** The renderer's hyphenation callback: `fallback` is the renderer's own split, used for
 *  ideographic text only. */
export function wordsAsTyped(word: string, fallback?: (word: string) => (string | { string: string })[]): WordPart[] {
  if (word === "") return [];
  if (IDEOGRAPHIC.test(word) && fallback) {
    return fallback(word).map((part) => ({ string: typeof part === "string" ? part : part.string, hyphen: null }));
  }
  return word
    .split(AFTER_TYPED_HYPHEN)
    .flatMap((piece) => ([...piece].length > LONGEST_UNBROKEN_WORD ? characters(piece) : [piece]))
    .map((string) => ({ string, hyphen: null }));
}
