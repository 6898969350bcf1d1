/**
 * The command list's fuzzy score (`defaultFilter`), the same number for the same text and
 * search, for a caller that scores many texts: it takes each text's comparable form made
 * once (`comparable`) instead of making it at every call, and remembers its partial
 * results in reused typed arrays instead of a new object keyed by strings. On a large
 * book that is what a picker's key spends its time on (bench/README.md, pickers).
 *
 * Where lower case changes the search's length (a few letters beyond ASCII, such as "İ")
 * the command list's score can run past the search's end and recurse until the stack
 * overflows, which threw out of the picker's render. Here the search ends there instead;
 * wherever the command list's score returns, this returns the same.
 */
export type MatchScore = (text: string, comparableText: string, search: string, comparableSearch: string) => number;

/** How the score compares characters: case-blind, a blank and a dash alike. */
export const comparable = (text: string) => text.toLowerCase().replace(/[\s-]/g, " ");

// The score's weights, as the command list has them.
const CONTINUE_MATCH = 1;
const SPACE_WORD_JUMP = 0.9;
const NON_SPACE_WORD_JUMP = 0.8;
const CHARACTER_JUMP = 0.17;
const TRANSPOSITION = 0.1;
const PENALTY_SKIPPED = 0.999;
const PENALTY_CASE_MISMATCH = 0.9999;
const PENALTY_NOT_COMPLETE = 0.99;

// The characters that start a word after them: \ / _ + . # " @ [ ( { &
const GAP = new Uint8Array(128);
for (const c of '\\/_+.#"@[({&') GAP[c.charCodeAt(0)] = 1;
const isGap = (code: number) => code < 128 && GAP[code] === 1;
// A blank (what a regular expression's \s takes) or a dash.
const isSpace = (code: number) =>
  code === 0x20 ||
  code === 0x2d ||
  (code >= 0x09 && code <= 0x0d) ||
  code === 0xa0 ||
  code === 0x1680 ||
  (code >= 0x2000 && code <= 0x200a) ||
  code === 0x2028 ||
  code === 0x2029 ||
  code === 0x202f ||
  code === 0x205f ||
  code === 0x3000 ||
  code === 0xfeff;
// A character, or -1 past either end (where the command list compares, or tests, empty
// strings). A comparable text's position can lie past its original's end.
const at = (s: string, i: number) => (i >= 0 && i < s.length ? s.charCodeAt(i) : -1);

export function createMatchScore(): MatchScore {
  // Partial results by (text position, search position); a cell is known in the call
  // whose number it holds in `known`.
  let results = new Float64Array(1024);
  let known = new Uint32Array(1024);
  let call = 0;

  let raw = "";
  let low = "";
  let typed = "";
  let key = "";
  let width = 0;

  const count = (from: number, to: number, test: (code: number) => boolean) => {
    let n = 0;
    const end = Math.min(to, raw.length);
    for (let i = from; i < end; i++) if (test(raw.charCodeAt(i))) n++;
    return n;
  };

  const inner = (from: number, searched: number): number => {
    // The end of the search as typed, or of its comparable form where that is longer.
    if (searched === typed.length || searched >= key.length) {
      return from === raw.length ? CONTINUE_MATCH : PENALTY_NOT_COMPLETE;
    }
    const cell = from * width + searched;
    if (known[cell] === call) return results[cell];
    const wanted = key.charCodeAt(searched);
    let best = 0;
    for (let index = low.indexOf(key[searched], from); index >= 0; index = low.indexOf(key[searched], index + 1)) {
      // Every factor below is at most 1 and so is every partial result: a match here scores
      // at most its jump's weight (a transposed one at most 0.1, less than any weight). One
      // that cannot beat the best so far is not followed; the result is the same.
      const previous = at(raw, index - 1);
      const jump =
        index === from
          ? CONTINUE_MATCH
          : isGap(previous)
            ? NON_SPACE_WORD_JUMP
            : isSpace(previous)
              ? SPACE_WORD_JUMP
              : CHARACTER_JUMP;
      if (best >= jump) continue;
      let score = inner(index + 1, searched + 1);
      if (score > best) {
        if (index === from) {
          score *= CONTINUE_MATCH;
        } else if (jump === NON_SPACE_WORD_JUMP) {
          score *= NON_SPACE_WORD_JUMP;
          const skipped = from > 0 ? count(from, index - 1, isGap) : 0;
          if (skipped > 0) score *= Math.pow(PENALTY_SKIPPED, skipped);
        } else if (jump === SPACE_WORD_JUMP) {
          score *= SPACE_WORD_JUMP;
          const skipped = from > 0 ? count(from, index - 1, isSpace) : 0;
          if (skipped > 0) score *= Math.pow(PENALTY_SKIPPED, skipped);
        } else {
          score *= CHARACTER_JUMP;
          if (from > 0) score *= Math.pow(PENALTY_SKIPPED, index - from);
        }
        if (at(raw, index) !== at(typed, searched)) score *= PENALTY_CASE_MISMATCH;
      }
      const before = at(low, index - 1);
      const next = at(key, searched + 1);
      if ((score < TRANSPOSITION && before === next) || (next === wanted && before !== wanted)) {
        const transposed = inner(index + 1, searched + 2);
        if (transposed * TRANSPOSITION > score) score = transposed * TRANSPOSITION;
      }
      if (score > best) best = score;
    }
    known[cell] = call;
    results[cell] = best;
    return best;
  };

  return (text, comparableText, search, comparableSearch) => {
    raw = text;
    low = comparableText;
    typed = search;
    key = comparableSearch;
    // Positions run over the comparable forms, which lower case can make longer.
    width = Math.max(search.length, comparableSearch.length) + 1;
    const cells = (comparableText.length + 1) * width;
    if (cells > results.length) {
      const size = Math.max(cells, results.length * 2);
      results = new Float64Array(size);
      known = new Uint32Array(size);
      call = 0;
    }
    if (++call === 0xffffffff) {
      known.fill(0);
      call = 1;
    }
    return inner(0, 0);
  };
}
