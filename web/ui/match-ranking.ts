import { defaultFilter } from "cmdk";

/**
 * The positions of the texts that match the search, best match first, by the command
 * list's own fuzzy score; equal scores, and an empty search, keep the given order.
 * This is the command list's filter, run outside it so that a long list can render only
 * what is in view.
 */
export function rankMatches(texts: readonly string[], search: string): number[] {
  return createMatchRanker(texts)(search);
}

// How the score compares characters: case-blind, a blank and a dash alike.
const comparable = (text: string) => text.toLowerCase().replace(/[\s-]/g, " ");

const REMEMBERED_SEARCHES = 32;

/**
 * `rankMatches` over one list of texts, for a search typed a key at a time. A text that
 * matches a search also matches the search's beginning (the score needs every one of
 * the search's characters in the text, in order, allowing only a swapped or doubled
 * one), so a search that extends the one before scores only that one's matches; a
 * search seen before (a key deleted) is answered from memory.
 */
export function createMatchRanker(texts: readonly string[]): (search: string) => number[] {
  const everything = texts.map((_, i) => i);
  const scores = new Float64Array(texts.length);
  // Per search: the matching positions in list order, and the ranking.
  const seen = new Map<string, { matched: number[]; ranked: number[] }>();
  let last: { key: string; matched: number[] } | null = null;

  return (search) => {
    if (search === "") return everything;
    const key = comparable(search);
    // Lower case can change a text's length (a few letters beyond ASCII): then every text.
    const narrowable = key.length === search.length;
    let result = seen.get(search);
    if (!result) {
      const candidates = narrowable && last && key.startsWith(last.key) ? last.matched : everything;
      const matched: number[] = [];
      for (const i of candidates) {
        const score = defaultFilter(texts[i], search);
        if (score > 0) {
          matched.push(i);
          scores[i] = score;
        }
      }
      result = { matched, ranked: [...matched].sort((a, b) => scores[b] - scores[a] || a - b) };
      if (seen.size >= REMEMBERED_SEARCHES) seen.delete(seen.keys().next().value!);
      seen.set(search, result);
    }
    last = narrowable ? { key, matched: result.matched } : null;
    return result.ranked;
  };
}
