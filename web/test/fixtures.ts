// Small fixtures the contact, invoice and quote tests share: seed rows written through
// the real SQL plugin, form inputs with plain defaults, and a query client to render with.
import { createElement, type ReactNode } from "react";
import { vi } from "vitest";
import { act } from "@testing-library/react";
import { QueryClient, QueryClientProvider, notifyManager, type QueryObserverOptions } from "@tanstack/react-query";
import { deleteAllData, executeSql, newUuid, placeholders, selectRows, type SqlValue } from "@/data";
import { DOCUMENT_DEFAULTS, type LineItemInput } from "@/documents";
import type { InvoiceInput } from "@/invoices";
import type { QuoteInput } from "@/quotes";

/** The timestamp of every seeded row, well before anything a test writes. */
export const SEED_TIMESTAMP = "2020-01-01T00:00:00.000Z";

/** One row written straight into a table, column by column, every value bound. */
export async function insertRow(table: string, columns: Record<string, SqlValue>): Promise<void> {
  const names = Object.keys(columns);
  await executeSql(`INSERT INTO ${table} (${names.join(", ")}) VALUES (${placeholders(names.length)})`, Object.values(columns));
}

/** A contact with the given display name and further columns; returns its id. */
export async function seedContact(displayName: string, columns: Record<string, SqlValue> = {}): Promise<string> {
  const id = newUuid();
  await insertRow("contacts", { id, display_name: displayName, ...columns, created_at: SEED_TIMESTAMP, updated_at: SEED_TIMESTAMP });
  return id;
}

/** No business data left, then one contact "Acme"; returns its id. */
export async function resetWithAcme(): Promise<string> {
  await deleteAllData();
  return seedContact("Acme");
}

export async function countRows(table: "contacts" | "invoices" | "quotes" | "line_items"): Promise<number> {
  return (await selectRows<{ n: number }>(`SELECT COUNT(*) as n FROM ${table}`))[0].n;
}

/** The text a failed call rejects with: the plugin's plain string, or an Error's message. */
export async function failure(promise: Promise<unknown>): Promise<string> {
  try {
    await promise;
  } catch (error) {
    return error instanceof Error ? error.message : String(error);
  }
  throw new Error("expected a failure");
}

export function invoiceInput(overrides: Partial<InvoiceInput> = {}): InvoiceInput {
  return { ...DOCUMENT_DEFAULTS, number: "INV-1", issue_date: "2027-03-01", due_date: "2027-03-31", po_number: "", ...overrides };
}

export function quoteInput(overrides: Partial<QuoteInput> = {}): QuoteInput {
  return { ...DOCUMENT_DEFAULTS, number: "Q-1", issue_date: "2027-03-01", expiry_date: "2027-03-31", ...overrides };
}

export function lineInput(description: string, overrides: Partial<LineItemInput> = {}): LineItemInput {
  return {
    product_id: null,
    item_description: description,
    quantity: 1,
    unit_price: 10,
    unit: "",
    tax_rate: 15,
    is_tax_inclusive: 0,
    discount_percent: 0,
    ...overrides,
  };
}

/** The worked example: 2 × 100 less 10 % at 15 % exclusive, and 1 × 115 at 15 % inclusive. */
export const WORKED_LINES: LineItemInput[] = [
  lineInput("Consulting", { quantity: 2, unit_price: 100, unit: "hrs", discount_percent: 10 }),
  lineInput("Licence", { unit_price: 115, is_tax_inclusive: 1 }),
];

/** A query client that does not retry, so a failed read shows at once. */
export function testQueryClient(queries: Omit<QueryObserverOptions, "queryKey"> = {}): QueryClient {
  return new QueryClient({ defaultOptions: { queries: { retry: false, ...queries } } });
}

/**
 * Resolves once the query cache has told its readers of every change made so far: it
 * tells them on a later tick, in order, so a notice queued now comes after theirs.
 * Await it inside act() to have React draw what they were told.
 */
export function cacheNoticesDelivered(): Promise<void> {
  return new Promise((resolve) => notifyManager.schedule(resolve));
}

/**
 * Lets the page run turn by turn inside act() until `done()` holds: each turn delivers the
 * query cache's notices and has React draw what they caused, without the pauses a browser
 * would make between frames. Gives up after `turns` turns; each takes a timer's tick, so
 * that is seconds at the least, for a page that waits on the plugin too.
 */
export async function actUntil(done: () => boolean, turns = 5000): Promise<void> {
  for (let turn = 0; !done(); turn++) {
    if (turn === turns) throw new Error(`not there after ${turns} turns`);
    await act(cacheNoticesDelivered);
  }
}

/**
 * The queries still to be answered: fetching, or without a result while a reader wants
 * one (a query a render has just made counts until its reader has asked).
 */
export function unsettledQueries(client: QueryClient): string[] {
  return client
    .getQueryCache()
    .getAll()
    .filter((q) => q.state.fetchStatus !== "idle" || (q.state.status === "pending" && (q.getObserversCount() === 0 || q.isActive())))
    .map((q) => q.queryHash);
}

/** A `wrapper` for render and renderHook that provides the client. */
export function withQueryClient(client: QueryClient) {
  return ({ children }: { children: ReactNode }) => createElement(QueryClientProvider, { client }, children);
}

/** A client whose invalidations are recorded: `keys()` lists their query keys in order. */
export function watchInvalidations() {
  const client = testQueryClient();
  const spy = vi.spyOn(client, "invalidateQueries");
  return {
    client,
    wrapper: withQueryClient(client),
    keys: () => spy.mock.calls.map(([filters]) => filters?.queryKey),
    reset: () => spy.mockClear(),
  };
}

/**
 * A client holding a fresh cached entry under each of the named keys; `stale()` lists, in
 * name order, the names whose entries a write has since invalidated.
 */
export function cachedKeys(keys: Record<string, readonly unknown[]>) {
  const queryClient = testQueryClient({ staleTime: 30_000 });
  for (const key of Object.values(keys)) queryClient.setQueryData(key, { cached: true });
  const stale = () =>
    Object.entries(keys)
      .filter(([, key]) => queryClient.getQueryState(key)?.isInvalidated)
      .map(([name]) => name)
      .sort();
  return { queryClient, wrapper: withQueryClient(queryClient), stale };
}
