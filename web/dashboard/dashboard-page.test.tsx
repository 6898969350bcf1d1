// @vitest-environment jsdom
// The start page on the real SQL plugin: the four cards, the business currency, the
// recent list with its badges and links.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { executeSql, formatMoney } from "@/data";
import { createInvoice, markInvoicePaid } from "@/invoices";
import { invoiceInput, lineInput, resetWithAcme } from "@/test/fixtures";
import { renderRoutes } from "@/test/render-routes";
import { DashboardPage } from "./dashboard-page";

function renderDashboard() {
  const view = renderRoutes("/", { "/": <DashboardPage /> });
  const card = (key: string) => view.container.querySelector(`[data-stat="${key}"]`) as HTMLElement;
  return { card, value: (key: string) => card(key).querySelector("[data-stat-value]")?.textContent };
}

let contactId = "";

beforeEach(async () => {
  contactId = await resetWithAcme();
});

afterEach(cleanup);

describe("DashboardPage", () => {
  it("an empty book shows zero amounts in ZAR, zero counts, the captions and no invoices", async () => {
    const { card, value } = renderDashboard();
    await screen.findByText("No invoices yet");
    await waitFor(() => expect(value("outstanding")).toBe(formatMoney(0, "ZAR")));
    expect(value("monthRevenue")).toBe(formatMoney(0, "ZAR"));
    expect(value("overdueCount")).toBe("0");
    expect(value("pendingQuotes")).toBe("0");
    for (const [key, label, caption] of [
      ["outstanding", "Outstanding", "Total unpaid invoices"],
      ["overdueCount", "Overdue", "Invoices past due date"],
      ["monthRevenue", "This Month", "Payments received"],
      ["pendingQuotes", "Open Quotes", "Awaiting response"],
    ]) {
      within(card(key)).getByText(label);
      within(card(key)).getByText(caption);
    }
    expect(screen.queryByRole("table")).toBeNull();
  });

  it("shows the figures in the business currency and each recent invoice in its own", async () => {
    await executeSql("UPDATE business_profile SET default_currency = 'USD'");
    const lines = [lineInput("Work", { unit_price: 100 })];
    const paid = await createInvoice(invoiceInput({ number: "INV-1", contact_id: contactId, status: "sent", discount_percent: 10 }), lines, false);
    await markInvoicePaid(paid);
    await executeSql("UPDATE invoices SET created_at = '2020-01-01T00:00:00.000Z' WHERE id = ?", [paid]);
    const partial = await createInvoice(invoiceInput({ number: "INV-2", contact_id: contactId, status: "partiallyPaid", currency: "EUR" }), lines, false);

    const { value } = renderDashboard();
    await screen.findByText("INV-2");
    await waitFor(() => expect(value("monthRevenue")).toBe(formatMoney(103.5, "USD")));
    expect(value("outstanding")).toBe(formatMoney(115, "USD"));

    const rows = screen.getAllByRole("row").slice(1);
    expect(rows.map((row) => within(row).getAllByRole("cell").map((cell) => cell.textContent))).toEqual([
      ["INV-2", "Acme", "2027-03-31", "Partial", formatMoney(115, "EUR")],
      ["INV-1", "Acme", "2027-03-31", "paid", formatMoney(103.5, "ZAR")],
    ]);
    fireEvent.click(rows[0]);
    expect(screen.getByTestId("where").textContent).toBe(`/invoices/${partial}`);
  });

  it("New Invoice opens the invoice form", async () => {
    renderDashboard();
    fireEvent.click(await screen.findByRole("button", { name: "New Invoice" }));
    expect(screen.getByTestId("where").textContent).toBe("/invoices/new");
  });
});
