// Numbers as the user types them into a field: written the way amounts are shown (the
// settings' decimal separator, grouped by the thousand separator or not) or in the plain
// form with a point. Stored values are plain numbers either way.
import { isWorkableAmount } from "./cents";
import type { NumberSeparators } from "./money";

// The spaces a "space" thousand separator may arrive as: typed, or pasted from a program
// that groups with a no-break or a narrow no-break space.
const SPACES = /^[ \u00a0\u2009\u202f]+$/;
const SPACE_CLASS = "[ \\u00a0\\u2009\\u202f]";

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/** "12.5", "-3", ".5", "5.", "1e3": what the web view's own number input takes, and a trailing point. */
const PLAIN = /^-?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?$/i;

interface ShownForm {
  pattern: RegExp;
  thousand: RegExp | null;
}

const shownForms = new Map<string, ShownForm>();

/**
 * The number as shown: a sign, the whole digits (plain, or grouped by threes), the
 * decimal separator and decimals, an exponent. The groups are checked so that "1,5"
 * under a comma thousand separator is no number rather than 15.
 */
function shownForm({ thousandSeparator: thousand, decimalSeparator: decimal }: NumberSeparators): ShownForm {
  const cacheKey = `${thousand}\u0000${decimal}`;
  const cached = shownForms.get(cacheKey);
  if (cached) return cached;
  // Equal separators cannot be told apart: such a setting is read without grouping.
  const grouped = thousand !== "" && thousand !== decimal;
  const separator = SPACES.test(thousand) ? SPACE_CLASS : escapeRegExp(thousand);
  const whole = grouped ? `(\\d{1,3}(?:${separator}\\d{3})+|\\d+)` : "(\\d+)";
  const fraction = decimal === "" ? "()" : `(?:${escapeRegExp(decimal)}(\\d*))?`;
  const pattern = new RegExp(`^(-?)(?:${whole}${fraction}|${decimal === "" ? "(?!)" : escapeRegExp(decimal)}(\\d+))(e[+-]?\\d+)?$`, "i");
  const form = { pattern, thousand: grouped ? new RegExp(separator, "g") : null };
  shownForms.set(cacheKey, form);
  return form;
}

// A number beyond what can be worked out to the cent (1e308, 1e309) is read as no number,
// as the web view's own input reads one beyond a double.
function workable(value: number): number | null {
  return isWorkableAmount(value) ? value : null;
}

/**
 * The number a field's text stands for, or null when it is no number in either form or
 * one beyond `MAX_AMOUNT` (see cents.ts). The
 * shown form wins where both read the text: under "." thousands and "," decimals, "1.500"
 * is fifteen hundred, as the program would show it, while "1.5" can only be plain.
 * The empty text is no number here; what an emptied field means is the field's concern.
 */
export function parseNumberText(text: string, separators: NumberSeparators): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  const { pattern, thousand } = shownForm(separators);
  const shown = pattern.exec(trimmed);
  if (shown) {
    const [, sign, whole = "", fraction = "", bareFraction, exponent = ""] = shown;
    const digits = thousand ? whole.replace(thousand, "") : whole;
    const decimals = bareFraction ?? fraction;
    return workable(Number(`${sign}${digits || "0"}.${decimals || "0"}${exponent}`));
  }
  return PLAIN.test(trimmed) ? workable(Number(trimmed)) : null;
}

/** A number as its field shows it: the settings' decimal separator, no grouping; nothing for NaN. */
export function formatNumberText(value: number, { decimalSeparator }: NumberSeparators): string {
  if (!Number.isFinite(value)) return "";
  const plain = String(value);
  return decimalSeparator === "" ? plain : plain.replace(".", decimalSeparator);
}
