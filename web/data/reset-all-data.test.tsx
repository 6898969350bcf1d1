// @vitest-environment jsdom
// Erasing all data through the hook, against the real SQL plugin: on success every
// cached read is dropped (those on screen are read again), on failure the cache stays.
import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, render, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider, useQuery } from "@tanstack/react-query";
import { executeSql, selectRows } from "./database";
import { useResetAllData } from "./reset-all-data";

afterEach(cleanup);

const countContacts = async () => (await selectRows<{ n: number }>("SELECT COUNT(*) AS n FROM contacts"))[0].n;

async function addContact(id: string) {
  await executeSql("INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES (?, ?, ?, ?)", [
    id,
    `Contact ${id}`,
    "2026-01-01T00:00:00.000Z",
    "2026-01-01T00:00:00.000Z",
  ]);
}

// The reader renders only when its own read changes, like the appearance at the root;
// the button renders with the mutation.
function setup() {
  const client = new QueryClient({ defaultOptions: { queries: { staleTime: 30_000, retry: false } } });
  let reset: ReturnType<typeof useResetAllData> | undefined;
  function Reader() {
    const contacts = useQuery({ queryKey: ["contacts-count"], queryFn: countContacts });
    return <output>{contacts.data ?? "…"}</output>;
  }
  function ResetButton() {
    reset = useResetAllData();
    return null;
  }
  const view = render(
    <QueryClientProvider client={client}>
      <Reader />
      <ResetButton />
    </QueryClientProvider>,
  );
  return { client, view, run: () => reset!.mutateAsync() };
}

describe("useResetAllData", () => {
  it("drops every cached read; the one on screen is read again", async () => {
    await addContact("a");
    const { client, view, run } = setup();
    await waitFor(() => expect(view.container.textContent).toBe("1"));
    client.setQueryData(["invoices", "all", 1, 25, undefined], { data: [], total: 3 });

    await act(() => run());
    expect(client.getQueryData(["invoices", "all", 1, 25, undefined])).toBeUndefined();
    await waitFor(() => expect(view.container.textContent).toBe("0"));

    // The reader still follows the cache: a later write's invalidation reaches it.
    await addContact("c");
    await act(() => client.invalidateQueries({ queryKey: ["contacts-count"] }));
    await waitFor(() => expect(view.container.textContent).toBe("1"));
  });

  it("leaves the cache and the data alone when erasing fails", async () => {
    await executeSql("DELETE FROM contacts");
    await addContact("b");
    await executeSql("CREATE TRIGGER IF NOT EXISTS keep_contacts BEFORE DELETE ON contacts BEGIN SELECT RAISE(ABORT, 'contacts are kept'); END");
    try {
      const { client, view, run } = setup();
      await waitFor(() => expect(view.container.textContent).toBe("1"));
      client.setQueryData(["dashboard-stats"], { outstanding: 5 });

      let message = "";
      await act(() => run().catch((e: unknown) => void (message = String(e))));
      expect(message).toMatch(/contacts are kept/);
      expect(client.getQueryData(["dashboard-stats"])).toEqual({ outstanding: 5 });
      expect(await countContacts()).toBe(1);
    } finally {
      await executeSql("DROP TRIGGER IF EXISTS keep_contacts");
    }
  });
});
