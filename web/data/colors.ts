// Accent colour arithmetic: a "#rrggbb" text (as typed in the settings) into the
// theme's bare HSL triples, and its brightness for choosing the text colour on it.

// Drops the first "#" and brings the text to six characters: three are doubled
// (abc → aabbcc), anything else repeats itself and is cut (12345 → 123451).
function normaliseHex(hex: string): string {
  const text = hex.replace("#", "");
  if (text.length === 3) return Array.from(text, (c) => c + c).join("");
  if (text.length === 0) return "";
  return text.repeat(Math.ceil(6 / text.length)).slice(0, 6);
}

// The pair's leading hexadecimal digits ("5G" reads 5); none at all is not a number.
function readPair(pair: string): number {
  const digits = /^[0-9a-fA-F]+/.exec(pair);
  return digits ? parseInt(digits[0], 16) : NaN;
}

function channels(hex: string): [number, number, number] {
  const six = normaliseHex(hex);
  return [readPair(six.slice(0, 2)), readPair(six.slice(2, 4)), readPair(six.slice(4, 6))];
}

/** "211 100% 50%" for "#007AFF"; a text that does not parse gives "NaN NaN% NaN%". */
export function hexToHsl(hex: string): string {
  const [r, g, b] = channels(hex).map((v) => v / 255);
  if ([r, g, b].some(Number.isNaN)) return "NaN NaN% NaN%";
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const d = max - min;
  let hue = 0;
  if (d !== 0) {
    if (max === r) hue = ((g - b) / d) % 6;
    else if (max === g) hue = (b - r) / d + 2;
    else hue = (r - g) / d + 4;
    hue *= 60;
    if (hue < 0) hue += 360;
  }
  const lightness = (max + min) / 2;
  const saturation = d === 0 ? 0 : d / (1 - Math.abs(2 * lightness - 1));
  return `${Math.round(hue)} ${Math.round(saturation * 100)}% ${Math.round(lightness * 100)}%`;
}

/** WCAG relative luminance from 0 (black) to 1 (white); NaN for a text that does not parse. */
export function relativeLuminance(hex: string): number {
  const [r, g, b] = channels(hex).map((value) => {
    const c = value / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
