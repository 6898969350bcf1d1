// Which embedded faces a printed document takes, chosen from the characters its texts
// need by the faces' own coverage (vite-plugins/document-fonts.ts lists it), weight by
// weight. The renderer prints each character in the first face of its text's stack that
// has it, so the stack of a weight is that weight's preference cut down to the faces some
// character of that weight needs: what the choice says a character prints in is what it
// prints in. A character only the other weight has prints in that weight; one only the
// CJK face has (㎡, ㈱) brings the CJK face in; one no face has is refused before the
// save (printable-text.ts), by the same choice. Free of the PDF renderer.

export type FaceName = "sansRegular" | "sansBold" | "symbolsRegular" | "symbolsBold" | "cjk";

/** Sorted [first, last] code point ranges of each face. */
export type FaceCoverage = Readonly<Record<FaceName, readonly (readonly [number, number])[]>>;

export type Weight = "regular" | "bold";

/** A text as the document prints it, in its weight. */
export interface WeightedText {
  text: string;
  weight: Weight;
}

// Liberation Sans (Helvetica's metrics) first, DejaVu Sans for the symbols it lacks, then
// the other weight's faces, and the one weight of the CJK face last.
const PREFERENCE: Readonly<Record<Weight, readonly FaceName[]>> = {
  regular: ["sansRegular", "symbolsRegular", "sansBold", "symbolsBold", "cjk"],
  bold: ["sansBold", "symbolsBold", "sansRegular", "symbolsRegular", "cjk"],
};

export const WEIGHTS: readonly Weight[] = ["regular", "bold"];

// Line breaks and tabs are the layout's, not glyphs.
const LAYOUT = new Set(["\n", "\r", "\t"]);

function covered(ranges: readonly (readonly [number, number])[], point: number): boolean {
  let low = 0;
  let high = ranges.length - 1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    const [first, last] = ranges[middle];
    if (point < first) high = middle - 1;
    else if (point > last) low = middle + 1;
    else return true;
  }
  return false;
}

/** The face a character of a text in `weight` prints in, or null when no face has it. */
export function faceFor(character: string, weight: Weight, coverage: FaceCoverage): FaceName | null {
  const point = character.codePointAt(0)!;
  return PREFERENCE[weight].find((face) => covered(coverage[face], point)) ?? null;
}

/** Each weight's stack: its own Liberation face, then every face a character of it needs, in preference order. */
export function chooseFaces(texts: Iterable<WeightedText>, coverage: FaceCoverage): Record<Weight, FaceName[]> {
  const needed: Record<Weight, Set<FaceName>> = { regular: new Set(["sansRegular"]), bold: new Set(["sansBold"]) };
  for (const { text, weight } of texts) {
    for (const character of new Set(text)) {
      if (LAYOUT.has(character)) continue;
      const face = faceFor(character, weight, coverage);
      if (face) needed[weight].add(face);
    }
  }
  return {
    regular: PREFERENCE.regular.filter((face) => needed.regular.has(face)),
    bold: PREFERENCE.bold.filter((face) => needed.bold.has(face)),
  };
}

/** The characters of `text` that no face prints in any of `weights`, each once, in order. */
export function unprintableCharacters(text: string, coverage: FaceCoverage, weights: readonly Weight[] = WEIGHTS): string[] {
  return [...new Set(text)].filter((c) => !LAYOUT.has(c) && weights.some((weight) => faceFor(c, weight, coverage) === null));
}
