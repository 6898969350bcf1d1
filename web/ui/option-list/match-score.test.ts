// The score made faster must be the command list's score to the last bit: for named
// cases and for many texts and searches drawn at random from the characters that steer
// it (word starts after blanks, dashes and punctuation, capitals, swapped and doubled
// letters, blanks beyond ASCII, letters whose lower case is longer).
import { describe, expect, it } from "vitest";
import { defaultFilter } from "cmdk";
import { comparable, createMatchScore } from "./match-score";

const score = createMatchScore();
const scored = (text: string, search: string) => score(text, comparable(text), search, comparable(search));

describe("createMatchScore", () => {
  it.each([
    ["Johan Pretorius johan.pretorius1@example.co.za", "pr"],
    ["Johan Pretorius johan.pretorius1@example.co.za", "pretorius"],
    ["Pretorius Plumbing (Pty) Ltd", "(pty)"],
    ["Pretorius Plumbing (Pty) Ltd", "PPL"],
    ["Brass Valve 15 mm SKU-00001", "sku 0"],
    ["Brass Valve 15 mm SKU-00001", "vlave"],
    ["Ball Valve GX-9", "gx-9"],
    ["a-b_c/d.e#f\"g@h[i(j{k&l+m\\n", "abcdefghijklmn"],
    ["tab\there\u00a0and\u3000there", "tht"],
    ["İstanbul Trade", "İs"],
    ["\u212Aelvin Probe", "kel"],
    ["pp", "ppp"],
    ["", "a"],
    ["abc", ""],
  ])("%j searched by %j scores as the command list scores it", (text, search) => {
    expect(scored(text, search)).toBe(defaultFilter(text, search));
  });

  it.each([
    ["İzzet Yılmaz", "İzz"],
    ["Ali İnan Trading", "İnn"],
  ])("%j searched by %j, where the command list's score overflows the stack, matches", (text, search) => {
    expect(() => defaultFilter(text, search)).toThrow(RangeError);
    const matching = scored(text, search);
    expect(matching).toBeGreaterThan(0);
    expect(matching).toBeGreaterThan(scored("Johan Pretorius", search));
  });

  it("scores 20,000 random texts and searches as the command list does", () => {
    let seed = 0x2545f491;
    const random = () => {
      seed ^= seed << 13;
      seed ^= seed >>> 17;
      seed ^= seed << 5;
      return (seed >>> 0) / 0x100000000;
    };
    const pick = (s: string) => s[Math.floor(random() * s.length)];
    const CHARS = "aabbeelloopprrsstt AELPRT--  ._@(/&#1209\u00a0\u2003İ\u212Aé";
    const mismatches: string[] = [];
    let overflows = 0;
    for (let n = 0; n < 20000; n++) {
      const length = Math.floor(random() * 30);
      let text = "";
      for (let i = 0; i < length; i++) text += pick(CHARS);
      // Mostly letters of the text in order, some swapped, doubled, recased or foreign.
      let search = "";
      for (let i = 0; i < text.length && search.length < 8; i++) {
        const r = random();
        if (r < 0.3) search += text[i];
        else if (r < 0.35) search += text[i].toUpperCase();
        else if (r < 0.4) search += text[i] + text[i];
        else if (r < 0.45 && i + 1 < text.length) search += text[i + 1] + text[i++];
        else if (r < 0.48) search += pick(CHARS);
      }
      const actual = scored(text, search);
      let expected: number;
      try {
        expected = defaultFilter(text, search);
      } catch {
        // The command list's score overflows the stack on some searches whose lower case
        // is longer ("İ"); this one must still give a score.
        overflows++;
        if (!(actual >= 0 && actual <= 1)) mismatches.push(`${JSON.stringify(text)} / ${JSON.stringify(search)}: ${actual}`);
        continue;
      }
      if (!Object.is(actual, expected)) mismatches.push(`${JSON.stringify(text)} / ${JSON.stringify(search)}: ${actual} ≠ ${expected}`);
    }
    expect(mismatches.slice(0, 5)).toEqual([]);
    expect(overflows).toBeGreaterThan(0);
  });
});
