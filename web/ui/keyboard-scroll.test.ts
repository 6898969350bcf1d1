// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { needsOwnTabStop } from "./keyboard-scroll";

/** A box of the given sizes (jsdom lays nothing out) holding the given markup. */
function box(content: string, sizes: { scrollHeight: number; clientHeight: number; scrollWidth?: number; clientWidth?: number }) {
  const element = document.createElement("div");
  element.innerHTML = content;
  const { scrollWidth = 500, clientWidth = 500, ...heights } = sizes;
  for (const [name, value] of Object.entries({ ...heights, scrollWidth, clientWidth })) {
    Object.defineProperty(element, name, { value });
  }
  return element;
}

const TALL = { scrollHeight: 902, clientHeight: 744 };
const FITS = { scrollHeight: 744, clientHeight: 744 };
const WIDE = { scrollHeight: 744, clientHeight: 744, scrollWidth: 615, clientWidth: 608 };
const TABLE = "<table><tr><td>Office supplies</td></tr></table>";

describe("needsOwnTabStop", () => {
  it.each([
    ["a table taller than its box", TABLE, TALL, true],
    ["a table wider than its box", TABLE, WIDE, true],
    ["a table that fits", TABLE, FITS, false],
    // Within a pixel is rounding, not something hidden.
    ["a table a pixel taller", TABLE, { scrollHeight: 745, clientHeight: 744 }, false],
    ["a tall form with a field", `${TABLE}<input>`, TALL, false],
    ["a tall page with a link", `${TABLE}<a href="/x">x</a>`, TALL, false],
    ["a tall list whose rows take the focus", '<table><tr tabindex="0"><td>x</td></tr></table>', TALL, false],
    ["a tall page whose only button is disabled", `${TABLE}<button disabled>x</button>`, TALL, true],
    ["a tall page whose only input is hidden", `${TABLE}<input type="hidden">`, TALL, true],
    ["a tall page whose only focusable element is out of the Tab order", `${TABLE}<div tabindex="-1">x</div>`, TALL, true],
    ["a tall page with a link without an address", `${TABLE}<a>x</a>`, TALL, true],
  ])("%s", (_what, content, sizes, expected) => {
    expect(needsOwnTabStop(box(content, sizes))).toBe(expected);
  });
});
