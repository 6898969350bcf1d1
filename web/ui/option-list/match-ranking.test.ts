// The pickers' filter outside the command list: a search typed a key at a time (keys
// deleted, swapped letters, blanks and dashes, letters whose lower case is longer) ranks
// exactly as the same search scored over the whole list at once, whether the quick test
// of the texts' letters and the first keys ranked ahead are done, half done or not begun.
import { describe, expect, it } from "vitest";
import { defaultFilter } from "cmdk";
import { createMatchRanker } from "./match-ranking";

const TEXTS = [
  "Johan Pretorius Pretorius Logistics johan.pretorius1@example.co.za",
  "Pieter Botha Botha Motors pieter.botha2@example.co.za",
  "Pretorius Plumbing (Pty) Ltd",
  "Thandi van der Merwe thandi.vandermerwe3@example.co.za",
  "Brass Valve 15 mm SKU-00001",
  "Ball Valve GX-9",
  "İstanbul Trade",
  "İzmit Tea",
  "Müller Tap",
  "Precious Nkosi",
  // The Kelvin sign: its lower case is the ASCII "k".
  "\u212Aelvin Probe",
  "Crème brûlée Café",
  "Ñandú Supplies 51",
  "",
];

/** The command list's own rule: every text with a score above 0, best first, then as given. */
const reference = (texts: readonly string[], search: string) =>
  texts
    .map((text, i) => ({ i, score: defaultFilter(text, search) }))
    .filter((e) => search === "" || e.score > 0)
    .sort((a, b) => (search === "" ? 0 : b.score - a.score) || a.i - b.i)
    .map((e) => e.i);

const TYPED: [string, string[]][] = [
  ["typed a key at a time", ["p", "pr", "pre", "pret", "preto", "pretor", "pretori", "pretoriu", "pretorius"]],
  ["keys deleted and typed again", ["p", "pr", "pre", "pr", "p", "", "b", "bo", "bot"]],
  ["a swapped pair", ["v", "vl", "vla", "vlav", "vlave", "rp", "rpe"]],
  ["blanks and dashes", ["g", "gx", "gx ", "gx 9", "gx-9", "gx-", "sku-0", "sku 0", "x-9", "x 9"]],
  ["capitals after lower case", ["pre", "PRE", "Pre", "pREt", "K", "KEL"]],
  ["letters whose lower case is longer", ["i", "İ", "İs", "İst", "is"]],
  ["letters beyond ASCII", ["m", "mü", "mu", "ü", "c", "cr", "crè", "cre", "ñ", "ña", "na", "brû", "bru", "é"]],
  ["a capital beyond ASCII whose lower case is ASCII", ["\u212A", "\u212Ael", "kel", "k"]],
  ["digits", ["1", "15", "51", "00001", "0001", "9", "x9", "15 mm", "2@"]],
  ["punctuation", ["(", "(p", "(pty)", "@", "@ex", "o.z", "co.za", ".", "é"]],
  ["a doubled letter", ["pp", "ll", "lll", "tt", "oo"]],
  ["a search that matches nothing, then more", ["z", "zq", "zqx"]],
];

describe("createMatchRanker", () => {
  it.each(TYPED)("%s ranks as the whole list scored at once", (_case, searches) => {
    const rank = createMatchRanker(TEXTS);
    for (const search of searches) {
      expect(rank(search), search).toEqual(reference(TEXTS, search));
      // A fresh ranker, with nothing remembered, answers the same.
      expect(createMatchRanker(TEXTS)(search), search).toEqual(reference(TEXTS, search));
    }
  });

  // Long enough to be worked on ahead (its common letters are ranked ahead as first keys,
  // one after another), with many equal texts, whose order is the order read.
  const LONG = Array.from({ length: 1500 }, (_, i) =>
    `${TEXTS[i % TEXTS.length]} ${TEXTS[(i * 5 + 1) % TEXTS.length]}`.trim(),
  );
  // First keys among others, a capital and keys beyond ASCII, and keys deleted.
  const KEYS = [
    ...["p", "pr", "", "t", "te", "e", "a", "o", "1", "P", "k", "\u212A"],
    ...["x", "i", "is", "İ", "İs", "é", "tt", "b", "bo"],
  ];

  it.each([
    ["not begun", 0],
    ["the letters half read", 3],
    ["the first key half ranked", 20],
    ["three first keys ranked and the fourth begun", 150],
    ["all done", Infinity],
  ])("with the work ahead %s, first keys and more rank as the whole list scored at once", (_case, steps) => {
    const rank = createMatchRanker(LONG);
    for (let step = 0; step < steps && rank.prepare(0); step++);
    for (const search of KEYS) expect(rank(search), search).toEqual(reference(LONG, search));
    // The work left over changes nothing either.
    while (rank.prepare(Infinity));
    for (const search of [...KEYS].reverse()) expect(rank(search), search).toEqual(reference(LONG, search));
  });
});

describe("a search whose lower case is longer, on which the command list's score overflows the stack", () => {
  it("ranks the text it matches instead of throwing", () => {
    const texts = ["Johan Pretorius", "İzzet Yılmaz", "Izak Botha"];
    const rank = createMatchRanker(texts);
    expect(() => defaultFilter("İzzet Yılmaz", "İzz")).toThrow(RangeError);
    for (const search of ["İ", "İz"]) expect(rank(search), search).toEqual(reference(texts, search));
    expect(rank("İzz")).toEqual([1]);
  });
});
