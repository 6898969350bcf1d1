// After many page visits the window's page moves into a fresh web process (the shell's
// `renew_web_process`): the web engine keeps memory for the markup of every page drawn
// and removed until its process ends, and a day of visits adds up. The move is asked for
// right after a visit, when the page shown has only just been drawn from the book and
// holds nothing the user has done; the shell loads it afresh under the current one and
// shows it once it has drawn its first screen (`announceFirstScreen`), unless the user
// has acted on the current page meanwhile.
import { useQueryClient } from "@tanstack/react-query";
import { useEffect } from "react";
import { useLocation } from "react-router";
import { invoke } from "@/data";
import { toast } from "@/ui";

/** Page visits in one web process before its page moves into a fresh one. */
export const RENEW_AFTER_VISITS = 50;

export interface PageMoment {
  /** Visits since the page started (or since the last move was asked for). */
  visits: number;
  /** A save or another write still running. */
  writing: boolean;
  /** A toast on screen ("Invoice saved"), which the fresh page would not show. */
  toastShown: boolean;
  /** A dialog open, which the fresh page would not show either. */
  dialogOpen: boolean;
}

export function renewalDue(moment: PageMoment): boolean {
  return moment.visits >= RENEW_AFTER_VISITS && !moment.writing && !moment.toastShown && !moment.dialogOpen;
}

export interface VisitCount {
  current: number;
}

/** The page's visits: kept outside the frame, which the full-window previews unmount. */
const pageVisits: VisitCount = { current: -1 }; // the first page drawn is not a visit

/** Counts the frame's page visits and asks for a fresh page when one is due. */
export function usePageRenewal(visits: VisitCount = pageVisits): void {
  const location = useLocation();
  const queryClient = useQueryClient();
  useEffect(() => {
    visits.current += 1;
    const moment: PageMoment = {
      visits: visits.current,
      writing: queryClient.isMutating() > 0,
      toastShown: toast.getToasts().length > 0,
      dialogOpen: document.querySelector('[role="dialog"], [role="alertdialog"]') !== null,
    };
    if (!renewalDue(moment)) return;
    // Should the shell refuse or give up, the page carries on and asks again later.
    visits.current = 0;
    invoke("plugin:webview|renew_web_process", { path: location.pathname + location.search + location.hash }).catch(
      () => {},
    );
  }, [location, queryClient, visits]);
}

/**
 * Tells the shell that this page has drawn its first screen: a page loading in a fresh
 * view takes the window's place then. Anywhere else the shell has nothing to do.
 */
export function announceFirstScreen(): Promise<void> {
  return invoke<boolean>("plugin:webview|renewed_page_ready").then(() => {});
}
