// Turns the application settings into the page's look: light or dark, the accent
// colour tokens, and the separators money is written with.
import { useEffect, useRef, type ReactNode } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { hexToHsl, relativeLuminance } from "./colors";
import { DEFAULT_ACCENT_COLOR } from "./defaults";
import { useAppSettings } from "./settings-hooks";
import { followStoredSeparators } from "./stored-separators";

export const DARK_SCHEME_QUERY = "(prefers-color-scheme: dark)";

const NEAR_BLACK = "222 21% 6.5%";
const WHITE = "0 0% 100%";

function systemPrefersDark(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia(DARK_SCHEME_QUERY).matches;
}

/** "dark" and "light" as named; anything else follows the system's preference at this moment. */
export function applyColorScheme(scheme: string): void {
  const dark = scheme === "dark" ? true : scheme === "light" ? false : systemPrefersDark();
  document.documentElement.classList.toggle("dark", dark);
}

/**
 * Writes the accent into the seven theme tokens on the root element, which win over
 * both schemes' stylesheet values. A text that is no colour would write "NaN" into
 * them and make primary buttons invisible, so the default accent is used instead.
 */
export function applyAccentColor(hex: string): void {
  let colour = hex;
  let hsl = hexToHsl(colour);
  if (hsl.includes("NaN")) {
    colour = DEFAULT_ACCENT_COLOR;
    hsl = hexToHsl(colour);
  }
  const foreground = relativeLuminance(colour) > 0.5 ? NEAR_BLACK : WHITE;
  const style = document.documentElement.style;
  style.setProperty("--primary", hsl);
  style.setProperty("--primary-foreground", foreground);
  style.setProperty("--ring", hsl);
  style.setProperty("--sidebar-primary", hsl);
  style.setProperty("--sidebar-ring", hsl);
  style.setProperty("--chart-1", hsl);
  style.setProperty("--sidebar-primary-foreground", foreground);
}

/** The row's scheme and accent; until the row is there, as delivered: dark, default accent. */
function applyAppearance(colorScheme: string | undefined, accentColor: string | undefined): void {
  applyColorScheme(colorScheme ?? "dark");
  applyAccentColor(accentColor ?? DEFAULT_ACCENT_COLOR);
}

/**
 * Applies the stored appearance whenever it changes; renders its children unchanged.
 * The separators are taken from the cached row as it arrives (stored-separators.ts):
 * set up here, in the render, so that it is in place before any child draws an amount.
 */
export function AppearanceProvider({ children }: { children?: ReactNode }) {
  followStoredSeparators(useQueryClient());
  const { data: settings } = useAppSettings();
  const colorScheme = settings?.color_scheme;
  const accentColor = settings?.accent_color_hex;

  // The first time, before the children are committed: their first style is then the
  // stored look. Applied after the commit, the look changed under the controls' colour
  // transitions once the engine had styled them, and the first screen went on changing
  // for the transitions' length after it was drawn.
  const appliedBeforeCommit = useRef(false);
  if (!appliedBeforeCommit.current) {
    appliedBeforeCommit.current = true;
    applyAppearance(colorScheme, accentColor);
  }

  useEffect(() => {
    applyAppearance(colorScheme, accentColor);
    const scheme = colorScheme ?? "dark";

    if (scheme !== "system" || typeof window.matchMedia !== "function") return;
    const query = window.matchMedia(DARK_SCHEME_QUERY);
    const follow = (event: MediaQueryListEvent) => {
      document.documentElement.classList.toggle("dark", event.matches);
    };
    query.addEventListener("change", follow);
    return () => query.removeEventListener("change", follow);
  }, [colorScheme, accentColor]);

  return <>{children}</>;
}
