import { useEffect, type RefObject } from "react";

// What can take the focus by Tab; a box holding one of these scrolls as the focus moves.
const TABBABLE =
  'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"]), [contenteditable="true"]';

/**
 * Whether a scroll box needs a Tab stop of its own so that the keys (PageDown, the
 * arrows, Space) can scroll it: it has more to show than it holds, and nothing inside it
 * takes the focus, whose moving would scroll it.
 */
export function needsOwnTabStop(box: HTMLElement): boolean {
  if (box.scrollHeight <= box.clientHeight + 1 && box.scrollWidth <= box.clientWidth + 1) return false;
  return box.querySelector(TABBABLE) === null;
}

/**
 * Keeps the box reachable by the keyboard whenever `needsOwnTabStop` holds: it joins the
 * Tab order then, and leaves it again when its content fits or brings its own controls.
 * It looks again whenever the box or what it shows changes size, and when its content
 * is replaced (another page in the same frame).
 */
export function useKeyboardScrollable(ref: RefObject<HTMLElement | null>) {
  useEffect(() => {
    const box = ref.current;
    if (!box) return;
    const update = () => {
      if (needsOwnTabStop(box)) box.tabIndex = 0;
      else box.removeAttribute("tabindex");
    };
    const sizes = new ResizeObserver(update);
    const watch = () => {
      sizes.disconnect();
      sizes.observe(box);
      for (const child of box.children) sizes.observe(child);
      update();
    };
    const content = new MutationObserver(watch);
    content.observe(box, { childList: true });
    watch();
    return () => {
      sizes.disconnect();
      content.disconnect();
    };
  }, [ref]);
}
