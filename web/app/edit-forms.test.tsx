// @vitest-environment jsdom
// The edit forms of invoices, quotes, contacts and products on the real SQL plugin: nothing is
// written before the stored record is in the form, so an early or failed read can never
// save blank values over it or drop its lines.
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { executeSql, selectRows } from "@/data";
import { ContactFormPage } from "@/contacts/contact-form-page";
import { createContact } from "@/contacts";
import { InvoiceFormPage } from "@/invoices/invoice-form-page";
import { createInvoice } from "@/invoices";
import { ProductFormPage } from "@/products/product-form-page";
import { createProduct } from "@/products";
import { QuoteFormPage } from "@/quotes/quote-form-page";
import { createQuote } from "@/quotes";
import { WORKED_LINES, invoiceInput, quoteInput, seedContact, testQueryClient } from "@/test/fixtures";
import { renderRoutes } from "@/test/render-routes";
import { freshDatabase } from "@/test/sql-host";
import type { QueryClient } from "@tanstack/react-query";
import { installLayoutShims } from "@/test/jsdom-layout";

// Every submit's handling, as the forms' library runs it: it ends only after the form's
// own handler, which awaits the save it starts. Once all have ended, any write a submit
// made has been sent.
const submits = vi.hoisted(() => [] as Promise<unknown>[]);
vi.mock("react-hook-form", async (importOriginal) => {
  const library = await importOriginal<typeof import("react-hook-form")>();
  const useForm = ((props) => {
    const form = library.useForm(props);
    const handleSubmit: typeof form.handleSubmit = (onValid, onInvalid) => {
      const handle = form.handleSubmit(onValid, onInvalid);
      return (event) => {
        const handled = handle(event);
        submits.push(handled);
        return handled;
      };
    };
    return { ...form, handleSubmit };
  }) as typeof library.useForm;
  return { ...library, useForm };
});
/** How many submits there were since the last call, once all of them have been handled. */
const submitsHandled = async () => (await Promise.all(submits.splice(0))).length;

beforeAll(() => {
  installLayoutShims();
});

beforeEach(async () => {
  submits.length = 0;
  await freshDatabase();
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

interface EditForm {
  kind: string;
  /** Stores a record with content worth losing; returns its id. */
  seed: () => Promise<string>;
  editPath: (id: string) => string;
  /** The control that shows the stored record once it is in the form, and its value then. */
  loadedControl: string;
  loadedValue: string;
  /** What a save must keep. */
  snapshot: (id: string) => Promise<unknown>;
  /** The table whose absence makes the edit read fail. */
  table: string;
}

const FORMS: EditForm[] = [
  {
    kind: "invoice",
    seed: async () => createInvoice(invoiceInput({ number: "INV-7", notes: "keep me", contact_id: await seedContact("Acme") }), WORKED_LINES, false),
    editPath: (id) => `/invoices/${id}/edit`,
    loadedControl: "#invoice-number",
    loadedValue: "INV-7",
    snapshot: async (id) => [
      await selectRows("SELECT number, notes, contact_id FROM invoices WHERE id = ?", [id]),
      await selectRows("SELECT item_description, quantity FROM line_items WHERE invoice_id = ? ORDER BY sort_order", [id]),
    ],
    table: "invoices",
  },
  {
    kind: "quote",
    seed: async () => createQuote(quoteInput({ number: "Q-7", notes: "keep me", contact_id: await seedContact("Acme") }), WORKED_LINES, false),
    editPath: (id) => `/quotes/${id}/edit`,
    loadedControl: "#quote-number",
    loadedValue: "Q-7",
    snapshot: async (id) => [
      await selectRows("SELECT number, notes, contact_id FROM quotes WHERE id = ?", [id]),
      await selectRows("SELECT item_description, quantity FROM line_items WHERE quote_id = ? ORDER BY sort_order", [id]),
    ],
    table: "quotes",
  },
  {
    kind: "contact",
    seed: () => createContact({ display_name: "Acme Ltd", company_name: "Acme Ltd", email: "a@acme.test", city: "Durban" }),
    editPath: (id) => `/customers/${id}/edit`,
    loadedControl: "#contact-company_name",
    loadedValue: "Acme Ltd",
    snapshot: (id) => selectRows("SELECT display_name, company_name, email, city FROM contacts WHERE id = ?", [id]),
    table: "contacts",
  },
  {
    kind: "product",
    seed: () => createProduct({ name: "Widget", sku: "W-1", unit_price: 99, stock_tracked: 1, stock_on_hand: 4 }),
    editPath: (id) => `/products/${id}/edit`,
    loadedControl: "#product-sku",
    loadedValue: "W-1",
    snapshot: (id) => selectRows("SELECT name, sku, unit_price, stock_tracked, stock_on_hand FROM products WHERE id = ?", [id]),
    table: "products",
  },
];

const renderAt = (path: string, client: QueryClient) =>
  renderRoutes(
    path,
    {
      "/invoices/:id/edit": <InvoiceFormPage />,
      "/quotes/:id/edit": <QuoteFormPage />,
      "/customers/:id/edit": <ContactFormPage />,
      "/products/:id/edit": <ProductFormPage />,
    },
    client,
  );

/** Records every write command sent to the plugin; the calls still go through. */
function watchWrites() {
  const invoke = vi.spyOn(globalThis.__webshell!, "invoke");
  return () => invoke.mock.calls.map(([command]) => command).filter((command) => command.startsWith("plugin:sql|execute"));
}

const saveButton = () => screen.getByText("Save Changes").closest("button")!;
const submitForm = () => fireEvent.submit(document.querySelector("form")!);
const controlValue = (selector: string) => document.querySelector<HTMLInputElement>(selector)?.value;

describe.each(FORMS)("the $kind edit form", ({ seed, editPath, loadedControl, loadedValue, snapshot, table }) => {
  it("saves nothing while the read is pending, then saves the loaded record whole", async () => {
    const id = await seed();
    const before = await snapshot(id);
    const writes = watchWrites();
    renderAt(editPath(id), testQueryClient());

    // The read cannot have answered yet: the form still holds its blank values. The
    // submit goes to the form itself, past the disabled button, as Enter in a field would.
    submitForm();
    expect(saveButton().disabled).toBe(true);
    expect(await submitsHandled()).toBe(1);
    expect(writes()).toEqual([]);
    await waitFor(() => expect(controlValue(loadedControl)).toBe(loadedValue));
    expect(writes()).toEqual([]);
    expect(await snapshot(id)).toEqual(before);

    await waitFor(() => expect(saveButton().disabled).toBe(false));
    fireEvent.click(saveButton());
    expect(await submitsHandled()).toBe(1);
    await screen.findByTestId("where");
    expect(writes().length).toBeGreaterThan(0);
    expect(await snapshot(id)).toEqual(before);
  });

  it("stays unsaveable after a failed read", async () => {
    const id = await seed();
    await executeSql(`ALTER TABLE ${table} RENAME TO ${table}_away`);
    const client = testQueryClient();
    const writes = watchWrites();
    renderAt(editPath(id), client);
    await waitFor(() => expect(client.getQueryCache().findAll().some((q) => q.state.status === "error")).toBe(true));

    submitForm();
    expect(saveButton().disabled).toBe(true);
    expect(await submitsHandled()).toBe(1);
    expect(writes()).toEqual([]);
    expect(screen.queryByTestId("where")).toBeNull();
  });
});
