// The rounding rule of money, case by case, in JavaScript and in the database's SQL.
import { describe, expect, it } from "vitest";
import { selectRows } from "./database";
import { roundMoney, roundToCents, roundToCentsSql } from "./cents";

// [amount, cents]: halves go away from zero on the decimal the amount stands for.
const CASES: [number, number][] = [
  [1.005, 101], // stored as 1.00499999999999989…; Math.round(x * 100) gives 100
  [1.5 * 99.95, 14993], // 149.92499999999998
  [149.925, 14993],
  [2.675, 268], // toFixed(2) gives 2.67
  [1.255, 126],
  [8.345, 835],
  [0.045, 5],
  [0.125, 13],
  [0.005, 1],
  [0.0049, 0],
  [1.0049999, 100],
  [1.0050001, 101],
  [22839.36, 2283936],
  [18.5 * 1234.56, 2283936],
  [2628.555, 262856],
  [138.345, 13835],
  [1234567.125, 123456713],
  [999999999.995, 100000000000],
  [0, 0],
  [-0.004, 0],
  [-1.005, -101],
  [-149.925, -14993],
  [-0.125, -13],
  [100, 10000],
  [0.1 + 0.2, 30],
];

describe("roundToCents", () => {
  it.each(CASES)("%d gives %d cents", (amount, cents) => {
    expect(roundToCents(amount)).toBe(cents);
    expect(roundMoney(amount)).toBe(cents / 100);
  });

  it("gives 0, never -0, for a negative amount below half a cent", () => {
    expect(Object.is(roundToCents(-0.001), 0)).toBe(true);
  });
});

describe("roundToCentsSql on the real SQL plugin", () => {
  it("gives the cents of the JavaScript rule for every case, as an integer", async () => {
    const rows = await selectRows<{ cents: number; kind: string }>(
      CASES.map(() => `SELECT ${roundToCentsSql("v")} AS cents, typeof(${roundToCentsSql("v")}) AS kind FROM (SELECT ? AS v)`).join(" UNION ALL "),
      CASES.map(([amount]) => amount),
    );
    expect(rows.map((row) => row.cents)).toEqual(CASES.map(([, cents]) => cents));
    expect(new Set(rows.map((row) => row.kind))).toEqual(new Set(["integer"]));
  });
});
