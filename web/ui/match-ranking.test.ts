// The pickers' filter outside the command list: a search typed a key at a time (keys
// deleted, swapped letters, blanks and dashes, letters whose lower case is longer) ranks
// exactly as the same search scored over the whole list at once.
import { describe, expect, it } from "vitest";
import { defaultFilter } from "cmdk";
import { createMatchRanker, rankMatches } from "./match-ranking";

const TEXTS = [
  "Johan Pretorius Pretorius Logistics johan.pretorius1@example.co.za",
  "Pieter Botha Botha Motors pieter.botha2@example.co.za",
  "Pretorius Plumbing (Pty) Ltd",
  "Thandi van der Merwe thandi.vandermerwe3@example.co.za",
  "Brass Valve 15 mm SKU-00001",
  "Ball Valve GX-9",
  "İstanbul Trading",
  "Müller Tap",
  "Precious Nkosi",
  "",
];

/** The command list's own rule: every text with a score above 0, best first, then as given. */
const reference = (search: string) =>
  TEXTS.map((text, i) => ({ i, score: defaultFilter(text, search) }))
    .filter((e) => search === "" || e.score > 0)
    .sort((a, b) => (search === "" ? 0 : b.score - a.score) || a.i - b.i)
    .map((e) => e.i);

describe("createMatchRanker", () => {
  it.each([
    ["typed a key at a time", ["p", "pr", "pre", "pret", "preto", "pretor", "pretori", "pretoriu", "pretorius"]],
    ["keys deleted and typed again", ["p", "pr", "pre", "pr", "p", "", "b", "bo", "bot"]],
    ["a swapped pair", ["v", "vl", "vla", "vlav", "vlave"]],
    ["blanks and dashes", ["g", "gx", "gx ", "gx 9", "gx-9", "gx-"]],
    ["capitals after lower case", ["pre", "PRE", "Pre", "pREt"]],
    ["letters whose lower case is longer", ["i", "İ", "İs", "İst", "is"]],
    ["a search that matches nothing, then more", ["z", "zq", "zqx"]],
  ])("%s ranks as the whole list scored at once", (_case, searches) => {
    const rank = createMatchRanker(TEXTS);
    for (const search of searches) {
      expect(rank(search), search).toEqual(reference(search));
      expect(rankMatches(TEXTS, search), search).toEqual(reference(search));
    }
  });
});
