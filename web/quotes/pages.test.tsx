// @vitest-environment jsdom
// The quote pages on the real SQL plugin: which statuses offer conversion, the
// conversion through the page's confirm, and the form's first line.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { executeSql, selectRows } from "@/data";
import { countRows, quoteInput, resetWithAcme } from "@/test/fixtures";
import { renderRoutes } from "@/test/render-routes";
import { createQuote } from "./repository";
import { QuoteDetailPage } from "./quote-detail-page";
import { QuoteFormPage } from "./quote-form-page";
import type { QuoteInput, QuoteStatus } from "./types";

let contactId = "";

const input = (overrides: Partial<QuoteInput> = {}) => quoteInput({ number: "Q-1", contact_id: contactId, ...overrides });

const renderAt = (path: string) =>
  renderRoutes(path, {
    "/quotes/new": <QuoteFormPage />,
    "/quotes/:id/edit": <QuoteFormPage />,
    "/quotes/:id": <QuoteDetailPage />,
  });

const convertButton = () => screen.queryByText("Convert to Invoice")?.closest("button") ?? null;
const invoiceCount = () => countRows("invoices");

beforeEach(async () => {
  contactId = await resetWithAcme();
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe("QuoteDetailPage", () => {
  it.each<[QuoteStatus, boolean]>([
    ["draft", true],
    ["sent", true],
    ["accepted", true],
    ["expired", true],
    ["declined", false],
    ["invoiced", false],
  ])("a %s quote offers conversion: %s", async (status, offered) => {
    const id = await createQuote(input({ status }), [], false);
    renderAt(`/quotes/${id}`);
    await screen.findByText("Edit");
    expect(convertButton() !== null).toBe(offered);
  });

  it("converts only after yes, once, with the button disabled meanwhile", async () => {
    let answer: (yes: boolean) => void = () => {};
    const confirm = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)));
    vi.stubGlobal("confirm", confirm);
    const id = await createQuote(input(), [], false);
    renderAt(`/quotes/${id}`);
    await screen.findByText("Convert to Invoice");

    fireEvent.click(convertButton()!);
    expect(confirm).toHaveBeenCalledWith("Convert this quote to an invoice?");
    answer(false);
    await waitFor(() => expect(convertButton()!.disabled).toBe(false));
    expect(await invoiceCount()).toBe(0);

    fireEvent.click(convertButton()!);
    await waitFor(() => expect(convertButton()!.disabled).toBe(true));
    fireEvent.click(convertButton()!);
    answer(true);
    const where = await screen.findByTestId("where");
    const [invoice] = await selectRows<{ id: string }>("SELECT id FROM invoices");
    expect(where.textContent).toBe(`/invoices/${invoice.id}`);
    expect(confirm).toHaveBeenCalledTimes(2);
    expect(await invoiceCount()).toBe(1);
  });
});

describe("QuoteFormPage", () => {
  const lineRates = () =>
    [...document.querySelectorAll<HTMLInputElement>('[data-line-index] [data-col="tax-rate"]')].map((i) => i.value);

  it("proposes the number and one blank line at the business default rate", async () => {
    await executeSql("UPDATE business_profile SET default_tax_rate = 0, quote_next_number = 12");
    renderAt("/quotes/new");
    // The number goes straight into its field; the line comes with the next render.
    await waitFor(() => {
      expect((document.querySelector("#quote-number") as HTMLInputElement).value).toBe("QUO-0012");
      expect(lineRates()).toEqual(["0"]);
    });
  });

  it("gives an edited quote without lines one blank line at 15 %", async () => {
    await executeSql("UPDATE business_profile SET default_tax_rate = 0");
    const id = await createQuote(input({ number: "Q-EMPTY", status: "accepted" }), [], false);
    renderAt(`/quotes/${id}/edit`);
    await screen.findByText("Edit Q-EMPTY");
    await waitFor(() => expect(lineRates()).toEqual(["15"]));
    expect(document.querySelector("#quote-status")?.textContent).toBe("accepted");
  });
});
