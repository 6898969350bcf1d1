// The one way the cache is refreshed after a write; what each write refreshes is named in
// query-keys/writes.ts.
import type { QueryClient } from "@tanstack/react-query";

export type QueryKeys = readonly (readonly unknown[])[];

/** What one successful write does to the cached reads. */
export interface CacheRefresh {
  /** Marked stale by prefix, in order; those on screen are read again while they show
   *  what they had. */
  stale?: QueryKeys;
  /** Dropped back to no data, after the stale ones: the next reader waits for a fresh read. */
  reset?: QueryKeys;
  /** Every cached read: the ones nobody shows are dropped, the others read again. */
  everything?: boolean;
}

/** Refreshes the cache as the write names it. Issued, not awaited: a mutation resolves
 *  as soon as its write has succeeded. */
export function refreshAfterWrite(client: QueryClient, refresh: CacheRefresh): void {
  if (refresh.everything) {
    client.removeQueries({ type: "inactive" });
    void client.invalidateQueries();
  }
  for (const queryKey of refresh.stale ?? []) void client.invalidateQueries({ queryKey });
  for (const queryKey of refresh.reset ?? []) void client.resetQueries({ queryKey });
}
