// The rule. After RENEW_AFTER_VISITS page visits the page moves into a fresh web process
// (the web engine keeps memory for the markup of every page drawn and removed until its
// process ends), and only as part of a navigation: the route just navigated to, drawn
// here as usual, is loaded afresh in a new view under this one, which takes the window
// once it has drawn its first screen (`announceFirstScreen`). Nothing of the user's is
// lost, because the move is asked only
// - at the moment the navigation has drawn its route: nothing typed, chosen, scrolled or
//   opened on it yet, so the fresh load shows the same;
// - while no native call but a read waits for its answer (a confirm or a save dialog on
//   screen, a write running), no save runs and no toast or dialog of the page is on
//   screen; the shell refuses too while a call of this page waits;
// and the shell gives it up at any key, click, scroll or touch on this page, at a call
// of it that is still waiting at the swap, or when it has moved on. Across navigations
// the page holds only its query cache (the fresh page reads again what it shows) and its
// history (handed to the fresh page). When the bridge cannot say what waits, the page stays.
import { useQueryClient } from "@tanstack/react-query";
import { useLayoutEffect } from "react";
import { useLocation, useNavigationType } from "react-router";
import { announceRenewedPage, isNativeRead, nativeCallsWaiting, renewWebProcess } from "@/data";
import { toast } from "@/ui";

/** Page visits in one web process before its page moves into a fresh one. */
export const RENEW_AFTER_VISITS = 10;
/** The most history entries behind the page handed to the fresh one. */
export const HISTORY_CARRIED = 50;

export interface PageMoment {
  /** Visits since the page started. */
  visits: number;
  /** The commands of the native calls waiting for their answer; null when unknown. */
  waitingCalls: readonly string[] | null;
  /** A save or another write still running. */
  writing: boolean;
  /** A toast on screen ("Invoice saved"), which the fresh page would not show. */
  toastShown: boolean;
  /** A dialog open, which the fresh page would not show either. */
  dialogOpen: boolean;
}

export function renewalDue(moment: PageMoment): boolean {
  return (
    moment.visits >= RENEW_AFTER_VISITS &&
    moment.waitingCalls !== null &&
    moment.waitingCalls.every(isNativeRead) &&
    !moment.writing &&
    !moment.toastShown &&
    !moment.dialogOpen
  );
}

/** What the page has seen since it started; outside the frame, which the full-window previews unmount. */
export interface PageActivity {
  visits: number;
  /** The paths of the history entries, by the router's index of each (its `idx`). */
  entries: (string | undefined)[];
}

const pageActivity: PageActivity = { visits: -1, entries: [] }; // the first page is not a visit

/** The known entries right behind entry `index`, oldest first, at most HISTORY_CARRIED. */
export function historyBehind(entries: readonly (string | undefined)[], index: number): string[] {
  const back: string[] = [];
  for (let i = index - 1; i >= 0 && back.length < HISTORY_CARRIED; i--) {
    const entry = entries[i];
    if (entry === undefined) break;
    back.unshift(entry);
  }
  return back;
}

function historyIndex(): number | null {
  const state: unknown = window.history.state;
  const idx = state && typeof state === "object" ? (state as { idx?: unknown }).idx : undefined;
  return typeof idx === "number" && Number.isInteger(idx) && idx >= 0 ? idx : null;
}

/** Counts the frame's page visits and, at a visit once enough are done, asks for a fresh page. */
export function usePageRenewal(activity: PageActivity = pageActivity): void {
  const location = useLocation();
  const navigationType = useNavigationType();
  const queryClient = useQueryClient();

  // As the route is drawn, before any input can reach it.
  useLayoutEffect(() => {
    const path = location.pathname + location.search + location.hash;
    const index = historyIndex();
    if (index !== null) {
      if (navigationType === "PUSH") activity.entries.length = index;
      activity.entries[index] = path;
    }
    activity.visits += 1;
    const moment: PageMoment = {
      visits: activity.visits,
      waitingCalls: nativeCallsWaiting(),
      writing: queryClient.isMutating() > 0,
      toastShown: toast.getToasts().length > 0,
      dialogOpen: document.querySelector('[role="dialog"], [role="alertdialog"]') !== null,
    };
    if (!renewalDue(moment)) return;
    // Refused or given up, the page carries on here and asks again at the next visit.
    renewWebProcess(path, index === null ? [] : historyBehind(activity.entries, index)).catch(() => {});
  }, [location, navigationType, queryClient, activity]);
}

/**
 * Tells the shell that this page has drawn its first screen: a page loading in a fresh
 * view takes the window's place then. Anywhere else the shell has nothing to do.
 */
export function announceFirstScreen(): Promise<void> {
  return announceRenewedPage().then(() => {});
}
