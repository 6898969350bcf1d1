// @vitest-environment jsdom
// The purchasing list pages and their placeholder detail pages on the real SQL plugin.
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { deleteAllData, executeSql, formatMoney } from "@/data";
import { SEED_TIMESTAMP, insertRow } from "@/test/fixtures";
import { renderRoutes } from "@/test/render-routes";
import { ExpenseDetailPage } from "./expense-detail-page";
import { ExpensesPage } from "./expenses-page";
import { PurchaseOrderDetailPage } from "./purchase-order-detail-page";
import { PurchaseOrdersPage } from "./purchase-orders-page";
import { installLayoutShims } from "@/test/jsdom-layout";

// The frame and the lists watch their sizes, which jsdom does not lay out.
beforeAll(installLayoutShims);

const renderAt = (path: string) =>
  renderRoutes(path, {
    "/purchase-orders": <PurchaseOrdersPage />,
    "/purchase-orders/:id": <PurchaseOrderDetailPage />,
    "/expenses": <ExpensesPage />,
    "/expenses/:id": <ExpenseDetailPage />,
  });

const bodyRows = () => screen.getAllByRole("row").slice(1);
const cells = (row: HTMLElement) => within(row).getAllByRole("cell").map((cell) => cell.textContent);

beforeEach(async () => {
  await deleteAllData();
});

afterEach(cleanup);

describe("the list pages on an empty book", () => {
  it.each([
    ["/purchase-orders", "No purchase orders found", "New PO", "Search purchase orders…"],
    ["/expenses", "No expenses found", "New Expense", "Search expenses…"],
  ])("%s shows %j, a disabled %j and its search box", async (path, empty, button, placeholder) => {
    renderAt(path);
    await screen.findByText(empty);
    expect(screen.getByRole<HTMLButtonElement>("button", { name: button }).disabled).toBe(true);
    expect(screen.getByPlaceholderText(placeholder)).toBeTruthy();
  });
});

describe("PurchaseOrdersPage", () => {
  beforeEach(async () => {
    for (const [id, number, status, discount] of [
      ["po-1", "PO-1", "sent", 10],
      ["po-2", "PO-2", "partiallyReceived", 0],
    ] as const) {
      await insertRow("purchase_orders", { id, number, status, discount_percent: discount, issue_date: `2026-01-0${number.at(-1)}`, created_at: SEED_TIMESTAMP, updated_at: SEED_TIMESTAMP });
      await insertRow("line_items", { id: `line-${id}`, purchase_order_id: id, quantity: 1, unit_price: 100, tax_rate: 15, created_at: SEED_TIMESTAMP });
    }
  });

  it("lists the orders with their discounted totals; the tabs filter; a row opens its page", async () => {
    renderAt("/purchase-orders");
    await screen.findByText("PO-1");
    expect(bodyRows().map(cells)).toEqual([
      ["PO-2", "", "2026-01-02", "—", "partiallyReceived", formatMoney(115, "ZAR")],
      ["PO-1", "", "2026-01-01", "—", "sent", formatMoney(103.5, "ZAR")],
    ]);
    expect(screen.getAllByRole("tab").map((tab) => tab.textContent)).toEqual(["all", "draft", "sent", "acknowledged", "received", "billed", "void"]);

    fireEvent.mouseDown(screen.getByRole("tab", { name: "sent" }), { button: 0 });
    await waitFor(() => expect(bodyRows().map((row) => cells(row)[0])).toEqual(["PO-1"]));
    fireEvent.change(screen.getByPlaceholderText("Search purchase orders…"), { target: { value: "PO-2" } });
    await screen.findByText("No purchase orders found");

    fireEvent.mouseDown(screen.getByRole("tab", { name: "all" }), { button: 0 });
    fireEvent.click(await screen.findByText("PO-2"));
    expect(await screen.findByText("Purchase Order Detail")).toBeTruthy();
    expect(screen.getByText("ID: po-2 — coming soon")).toBeTruthy();
  });
});

describe("ExpensesPage", () => {
  it("shows amounts in the business currency, categories with and without colour, and opens the detail", async () => {
    await executeSql("UPDATE business_profile SET default_currency = 'USD'");
    await insertRow("categories", { id: "cat-fuel", name: "Fuel", color_hex: "#FF9500", created_at: SEED_TIMESTAMP });
    await insertRow("categories", { id: "cat-plain", name: "Sundries", color_hex: "", created_at: SEED_TIMESTAMP });
    for (const [id, date, category] of [
      ["e-1", "2026-01-03", "cat-fuel"],
      ["e-2", "2026-01-02", "cat-plain"],
      ["e-3", "2026-01-01", null],
    ] as const) {
      await insertRow("expenses", { id, date, amount: 230, tax_amount: 30, reference: `REF-${id}`, category_id: category, created_at: SEED_TIMESTAMP, updated_at: SEED_TIMESTAMP });
    }

    const view = renderAt("/expenses");
    // The rows and the business currency are two reads, answered in either order.
    await waitFor(() =>
      expect(bodyRows().map(cells)).toEqual([
        ["2026-01-03", "—", "Fuel", "REF-e-1", "pending", formatMoney(230, "USD"), formatMoney(30, "USD")],
        ["2026-01-02", "—", "Sundries", "REF-e-2", "pending", formatMoney(230, "USD"), formatMoney(30, "USD")],
        ["2026-01-01", "—", "—", "REF-e-3", "pending", formatMoney(230, "USD"), formatMoney(30, "USD")],
      ]),
    );
    expect(view.container.querySelectorAll("[data-category-dot]")).toHaveLength(1);

    fireEvent.click(screen.getByText("REF-e-3"));
    expect(await screen.findByText("Expense Detail")).toBeTruthy();
    expect(screen.getByText("ID: e-3 — coming soon")).toBeTruthy();
  });
});
