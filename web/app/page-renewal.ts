// After many page visits the window's page moves into a fresh web process (the shell's
// `renew_web_process`): the web engine keeps memory for the markup of every page drawn
// and removed until its process ends, and a day of visits adds up. The move is asked for
// at a quiet moment (no visit and no input for a while, nothing being written, no toast
// or dialog the fresh page would not show); the shell loads the page afresh under the
// current one and shows it once it has drawn its first screen (`announceFirstScreen`),
// unless the user acts on the current page meanwhile.
import { useQueryClient } from "@tanstack/react-query";
import { useEffect } from "react";
import { useLocation } from "react-router";
import { invoke } from "@/data";
import { toast } from "@/ui";

/** Page visits in one web process before its page moves into a fresh one. */
export const RENEW_AFTER_VISITS = 50;
/** How long the page must have been left alone. */
export const QUIET_MS = 2000;
const CHECK_EVERY_MS = 500;

export interface PageMoment {
  /** Visits since the page started. */
  visits: number;
  /** Time since the last visit, key, click, scroll or touch. */
  quietMs: number;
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
    moment.quietMs >= QUIET_MS &&
    !moment.writing &&
    !moment.toastShown &&
    !moment.dialogOpen
  );
}

/** What the page has seen since it started; outside the frame, which the full-window previews unmount. */
export interface PageActivity {
  visits: number;
  lastActivity: number;
}

const pageActivity: PageActivity = { visits: -1, lastActivity: Date.now() }; // the first page is not a visit

const INPUT_EVENTS = ["keydown", "pointerdown", "wheel", "touchstart"] as const;

/** Counts the frame's page visits and asks for a fresh page when one is due. */
export function usePageRenewal(activity: PageActivity = pageActivity): void {
  const location = useLocation();
  const queryClient = useQueryClient();

  useEffect(() => {
    const touched = () => void (activity.lastActivity = Date.now());
    for (const type of INPUT_EVENTS) window.addEventListener(type, touched, { capture: true, passive: true });
    return () => {
      for (const type of INPUT_EVENTS) window.removeEventListener(type, touched, { capture: true });
    };
  }, [activity]);

  useEffect(() => {
    activity.visits += 1;
    activity.lastActivity = Date.now();
    if (activity.visits < RENEW_AFTER_VISITS) return;
    const path = location.pathname + location.search + location.hash;
    const timer = setInterval(() => {
      const moment: PageMoment = {
        visits: activity.visits,
        quietMs: Date.now() - activity.lastActivity,
        writing: queryClient.isMutating() > 0,
        toastShown: toast.getToasts().length > 0,
        dialogOpen: document.querySelector('[role="dialog"], [role="alertdialog"]') !== null,
      };
      if (!renewalDue(moment)) return;
      // Should the shell refuse or give the move up, the page carries on and asks again
      // after the next quiet while.
      activity.lastActivity = Date.now();
      invoke("plugin:webview|renew_web_process", { path }).catch(() => {});
    }, CHECK_EVERY_MS);
    return () => clearInterval(timer);
  }, [location, queryClient, activity]);
}

/**
 * Tells the shell that this page has drawn its first screen: a page loading in a fresh
 * view takes the window's place then. Anywhere else the shell has nothing to do.
 */
export function announceFirstScreen(): Promise<void> {
  return invoke<boolean>("plugin:webview|renewed_page_ready").then(() => {});
}
