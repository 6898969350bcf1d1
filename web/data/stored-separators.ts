// The separators money is written with follow the settings row at the moment the row
// enters the query cache, not in an effect after a render: a page drawn from a read
// that arrived with or after the row never shows the former separators, whether the
// row came from the start-up's read ahead, a page's read or the refetch after a save.
import type { Query, QueryClient } from "@tanstack/react-query";
import { awaitNumberSeparators, setNumberSeparators } from "./money";
import type { AppSettings } from "./app-settings";
import { settingsKeys } from "./query-keys";

const followed = new WeakSet<QueryClient>();

function isSettingsRead(query: Query): boolean {
  return query.queryKey.length === 1 && query.queryKey[0] === settingsKeys.appSettings[0];
}

// Only null or absent fields fall back; an empty thousand separator turns grouping off.
function applyRead(query: Query): void {
  const { data, status } = query.state;
  if (data !== undefined) {
    const row = data as AppSettings | null;
    setNumberSeparators({
      thousandSeparator: row?.thousand_separator ?? ",",
      decimalSeparator: row?.decimal_separator ?? ".",
    });
  } else if (status === "error") {
    // No row to be had: amounts are drawn with the separators in place, as without a row.
    setNumberSeparators({});
  }
}

/**
 * Makes the client's settings row the source of the money separators, from now on.
 * Until the client holds the row (or its read has failed) amounts on screen wait for
 * it. Calling it again for the same client does nothing.
 */
export function followStoredSeparators(client: QueryClient): void {
  if (followed.has(client)) return;
  followed.add(client);
  const cache = client.getQueryCache();
  const current = cache.find({ queryKey: settingsKeys.appSettings, exact: true });
  if (current && (current.state.data !== undefined || current.state.status === "error")) applyRead(current);
  else awaitNumberSeparators();
  // The cache tells its listeners while it stores the result, before it tells any reader.
  cache.subscribe((event) => {
    if (event.type === "updated" && isSettingsRead(event.query)) applyRead(event.query);
  });
}
