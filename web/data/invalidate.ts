import type { QueryClient } from "@tanstack/react-query";

export type QueryKeys = readonly (readonly unknown[])[];

/** Marks the cached reads under each key stale, in order. Issued, not awaited: a mutation
 *  resolves as soon as its write has succeeded. */
export function invalidateKeys(client: QueryClient, keys: QueryKeys): void {
  for (const queryKey of keys) void client.invalidateQueries({ queryKey });
}
