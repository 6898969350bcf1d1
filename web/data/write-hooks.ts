// The mutation hooks of every write are made here, one way: the write runs, and once it
// has succeeded the cache is refreshed as query-keys/writes.ts names it. The refresh
// is issued, not awaited: a save resolves as soon as its SQL has returned.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { refreshAfterWrite, type CacheRefresh } from "./invalidate";

/** The hook of one write; `touched` says how its success refreshes the cache (`touchedBy`). */
export function writeHook<V, R>(write: (variables: V) => Promise<R>, touched: (result: R, variables: V) => CacheRefresh) {
  return function useWrite() {
    const client = useQueryClient();
    return useMutation({
      mutationFn: write,
      onSuccess: (result: R, variables: V) => refreshAfterWrite(client, touched(result, variables)),
    });
  };
}

/** The create and update hooks of a record kind written by `create(input)` and `update(id, input)`. */
export function recordWriteHooks<I>(writes: {
  create: (input: I) => Promise<string>;
  update: (id: string, input: I) => Promise<void>;
  touchedByCreate: (id: string) => CacheRefresh;
  touchedByUpdate: (id: string) => CacheRefresh;
}) {
  return {
    useCreate: writeHook((input: I) => writes.create(input), (id) => writes.touchedByCreate(id)),
    useUpdate: writeHook(
      ({ id, data }: { id: string; data: I }) => writes.update(id, data),
      (_result, { id }) => writes.touchedByUpdate(id),
    ),
  };
}
