import { describe, expect, it } from "vitest";
import { LONGEST_UNBROKEN_WORD, wordsAsTyped } from "./pdf-words";

const strings = (word: string, fallback?: (w: string) => string[]) => wordsAsTyped(word, fallback).map((part) => part.string);

describe("wordsAsTyped", () => {
  it.each([
    ["consultation", ["consultation"]],
    ["well-known", ["well-", "known"]],
    ["re-re-examined", ["re-", "re-", "examined"]],
    ["--", ["--"]],
    ["a", ["a"]],
  ])("keeps %j whole but for typed hyphens", (word, parts) => {
    expect(strings(word)).toEqual(parts);
  });

  it("never asks for a hyphen", () => {
    for (const word of ["extraordinary", "well-known", "x".repeat(40)]) {
      expect(wordsAsTyped(word).every((part) => part.hyphen === null)).toBe(true);
    }
  });

  it("lets a word longer than any column breaks between its characters, each piece as typed", () => {
    const word = "Supercalifragilisticexpialidocious";
    expect(word.length).toBeGreaterThan(LONGEST_UNBROKEN_WORD);
    expect(strings(word)).toEqual([...word]);
    expect(strings(`ab-${word}`)).toEqual(["ab-", ...word]);
    expect(strings("x".repeat(LONGEST_UNBROKEN_WORD))).toEqual(["x".repeat(LONGEST_UNBROKEN_WORD)]);
  });

  it("leaves ideographic text to the renderer's split between ideographs", () => {
    expect(strings("山田商事", (w) => [...w])).toEqual(["山", "田", "商", "事"]);
  });
});
