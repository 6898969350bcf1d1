// What the page starts before anything else. main.tsx imports this module first, so it
// runs as soon as the small start-up script has been parsed, before React, the router
// and the frame (app/start-app.tsx) are parsed, evaluated and rendered: the database's
// load and the first screen's reads then run in the shell meanwhile, instead of after
// React's first commit.
import { appSettingsQuery, businessProfileQuery } from "@/data";
import { dashboardStatsQuery, recentInvoicesQuery } from "@/dashboard";
import { openDatabase } from "./database-opening";
import { queryClient } from "./query-client";

performance.mark("start-up-script");

/**
 * The first load of the database, begun while the page's modules are still evaluated.
 * Once it is open, the reads every page makes (the settings) and the dashboard's, when it
 * is the first page, are sent at once: in the cache by the time the frame renders, or at
 * least under way. A failed read is cached as failed and read again by the page that
 * needs it, as without this. The frame waits for the settings (one small read): they
 * decide the page's scheme, its accent and how amounts are written, and a frame drawn
 * before them was drawn again in the stored look a moment later.
 */
export const databaseOpening = openDatabase(() => {
  performance.mark("database-open");
  const settings = queryClient.prefetchQuery(appSettingsQuery);
  if (location.pathname === "/") {
    void queryClient.prefetchQuery(businessProfileQuery);
    void queryClient.prefetchQuery(dashboardStatsQuery);
    void queryClient.prefetchQuery(recentInvoicesQuery);
  }
  return settings;
});

const QUIET_MS = 300;

/**
 * Resolves once the database is open and no read has been under way for a while: the
 * first page has drawn what it reads, and work begun now no longer holds it up.
 * Rejects when the database did not open.
 */
export function afterFirstScreen(): Promise<void> {
  return databaseOpening.promise.then(
    () =>
      new Promise<void>((resolve) => {
        let quietSince = performance.now();
        const timer = setInterval(() => {
          if (queryClient.isFetching() > 0) quietSince = performance.now();
          else if (performance.now() - quietSince >= QUIET_MS) {
            clearInterval(timer);
            resolve();
          }
        }, 50);
      }),
  );
}
