import { comparable, createMatchScore } from "./match-score";

export interface MatchRanker {
  /**
   * The positions of the texts that match the search, best match first, by the command
   * list's own fuzzy score; equal scores, and an empty search, keep the given order.
   * This is the command list's filter, run outside it so that a long list can render
   * only what is in view.
   */
  (search: string): number[];
  /**
   * Does work ahead until `deadline` (a `performance.now()` time): the texts' letters
   * for the quick test, then the likely first keys of a long list. True while some is
   * left. Ranking never waits for it and answers the same without it.
   */
  prepare(deadline: number): boolean;
}

const REMEMBERED_SEARCHES = 32;
// A first key held by this many texts takes milliseconds to rank on the spot: a list
// this long ranks those keys ahead. A shorter one does no work ahead.
const PREPARE_FROM = 1000;
// Texts handled between two looks at the clock.
const MASK_STEP = 256;
const SCORE_STEP = 32;

// The ASCII letters and digits a comparable text holds, one bit each: letters in one
// word, digits in another. Unknown until built: every bit, so that every text is scored.
const UNKNOWN = -1;
const FIRST_KEYS = "abcdefghijklmnopqrstuvwxyz0123456789";
const LETTERS = 26;
// A letter's or digit's place in FIRST_KEYS, or -1.
const keyIndex = (code: number) =>
  code >= 97 && code <= 122 ? code - 97 : code >= 48 && code <= 57 ? code - 48 + LETTERS : -1;

/** A search as the ranking uses it, worked out once per search. */
interface Query {
  search: string;
  /** Its comparable form. */
  key: string;
  /** The bits a text must hold to match it; none when lower case changes its length. */
  letters: number;
  digits: number;
}

function query(search: string): Query {
  const key = comparable(search);
  let letters = 0;
  let digits = 0;
  if (key.length === search.length) {
    for (let j = 0; j < key.length; j++) {
      const k = keyIndex(key.charCodeAt(j));
      if (k >= LETTERS) digits |= 1 << (k - LETTERS);
      else if (k >= 0) letters |= 1 << k;
    }
  }
  return { search, key, letters, digits };
}

/**
 * The ranking of one list of texts, for a search typed a key at a time.
 *
 * The score finds each of the search's characters in the text's comparable form (a
 * swapped or doubled one as well), so:
 * - a text lacking one of the search's letters or digits scores 0 and is not scored;
 * - a text that matches a search also matches the search's beginning, so a search that
 *   extends the one before scores only that one's matches.
 * Both hold while lower case keeps the search's length (a few letters beyond ASCII do
 * not): otherwise every text is scored. A search seen before (a key deleted) is answered
 * from memory, and so is a first key ranked ahead by `prepare`.
 */
export function createMatchRanker(texts: readonly string[]): MatchRanker {
  const count = texts.length;
  const everything = texts.map((_, i) => i);
  const scores = new Float64Array(count);
  const score = createMatchScore();
  // Each text's comparable form, made once: by the quick test's work ahead or on first use.
  const comparableTexts: (string | undefined)[] = new Array(count);
  const comparableText = (i: number) => (comparableTexts[i] ??= comparable(texts[i]));
  const letters = new Int32Array(count).fill(UNKNOWN);
  const digits = new Int32Array(count).fill(UNKNOWN);
  // Searches seen, each with its ranking (which, in any order, is the set of its
  // matches: the candidates of a search that extends it), and the first keys ranked ahead.
  const seen = new Map<string, number[]>();
  const ahead = new Map<string, number[]>();
  let last: { key: string; ranked: number[] } | null = null;

  // Scores candidates [from, to) into `matched`, skipping texts that lack a character.
  const scoreRange = (
    candidates: readonly number[],
    from: number,
    to: number,
    { search, key, letters: needLetters, digits: needDigits }: Query,
    into: Float64Array,
    matched: number[],
  ) => {
    for (let n = from; n < to; n++) {
      const i = candidates[n];
      if ((letters[i] & needLetters) !== needLetters || (digits[i] & needDigits) !== needDigits) continue;
      const scored = score(texts[i], comparableText(i), search, key);
      if (scored > 0) {
        matched.push(i);
        into[i] = scored;
      }
    }
  };
  const byScore = (matched: number[], by: Float64Array) => matched.sort((a, b) => by[b] - by[a] || a - b);

  // The work ahead: the letters of every text, then one first key after another.
  let masked = 0;
  const wordStarts = new Int32Array(FIRST_KEYS.length);
  const holding = new Int32Array(FIRST_KEYS.length);
  let queue: string[] | null = null;
  let job: { query: Query; next: number; matched: number[] } | null = null;
  const jobScores = new Float64Array(count);

  const maskSome = (deadline: number) => {
    while (masked < count) {
      const end = Math.min(count, masked + MASK_STEP);
      for (; masked < end; masked++) {
        const text = comparableText(masked);
        let l = 0;
        let d = 0;
        let inWord = false;
        for (let j = 0; j < text.length; j++) {
          const k = keyIndex(text.charCodeAt(j));
          // A key typed first is most often the start of a word.
          if (k >= 0 && !inWord) wordStarts[k]++;
          inWord = k >= 0;
          if (k >= LETTERS) d |= 1 << (k - LETTERS);
          else if (k >= 0) l |= 1 << k;
        }
        letters[masked] = l;
        digits[masked] = d;
        for (let k = 0; k < FIRST_KEYS.length; k++) {
          if (k < LETTERS ? l & (1 << k) : d & (1 << (k - LETTERS))) holding[k]++;
        }
      }
      if (performance.now() >= deadline) return;
    }
  };

  const finishJob = () => {
    const { query, matched } = job!;
    ahead.set(query.search, byScore(matched, jobScores));
    job = null;
  };

  const prepare = (deadline: number) => {
    if (count < PREPARE_FROM) return false;
    maskSome(deadline);
    if (masked < count) return true;
    queue ??= Array.from(FIRST_KEYS, (_, k) => k)
      .filter((k) => holding[k] >= PREPARE_FROM)
      .sort((a, b) => wordStarts[b] - wordStarts[a] || a - b)
      .map((k) => FIRST_KEYS[k]);
    do {
      if (!job) {
        let next: string | undefined;
        while ((next = queue.shift()) !== undefined && (seen.has(next) || ahead.has(next)));
        if (next === undefined) return false;
        job = { query: query(next), next: 0, matched: [] };
      }
      const to = Math.min(count, job.next + SCORE_STEP);
      scoreRange(everything, job.next, to, job.query, jobScores, job.matched);
      job.next = to;
      if (to === count) finishJob();
    } while (performance.now() < deadline);
    return true;
  };

  const rank = (search: string) => {
    if (search === "") return everything;
    const asked = query(search);
    const { key } = asked;
    // Lower case can change a text's length (a few letters beyond ASCII): then every text.
    const narrowable = key.length === search.length;
    let ranked = seen.get(search) ?? ahead.get(search);
    if (!ranked && job?.query.search === search) {
      // Being ranked ahead: the rest now.
      scoreRange(everything, job.next, count, job.query, jobScores, job.matched);
      finishJob();
      ranked = ahead.get(search)!;
    }
    if (!ranked) {
      const candidates = narrowable && last && key.startsWith(last.key) ? last.ranked : everything;
      const matched: number[] = [];
      scoreRange(candidates, 0, candidates.length, asked, scores, matched);
      ranked = byScore(matched, scores);
      if (seen.size >= REMEMBERED_SEARCHES) seen.delete(seen.keys().next().value!);
      seen.set(search, ranked);
    }
    last = narrowable ? { key, ranked } : null;
    return ranked;
  };

  return Object.assign(rank, { prepare });
}
