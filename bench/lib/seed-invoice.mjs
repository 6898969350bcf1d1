// An invoice and its customer written straight in SQL through the running program's
// plugin, for the benches that drive the real window.
const STAMP = "2026-01-01T00:00:00.000Z";

/**
 * Writes a customer and an invoice of `lines` ([description, quantity, unit price], 15 %
 * tax each) for it. The ids are `id`, `${id}-contact` and `${id}-line-<n>`.
 */
export async function seedInvoice(app, { id, number, status, customer, lines }) {
  const contactId = `${id}-contact`;
  await app.sql("INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES (?, ?, 'client', ?, ?)",
    [contactId, customer, STAMP, STAMP]);
  await app.sql(
    "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) " +
      "VALUES (?, ?, ?, '2026-01-05', '2026-02-05', ?, ?, ?)",
    [id, number, status, contactId, STAMP, STAMP]);
  const values = lines.flatMap(([description, quantity, price], position) =>
    [`${id}-line-${position}`, id, description, quantity, price, position, STAMP]);
  await app.sql(
    "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) " +
      `VALUES ${lines.map(() => "(?, ?, ?, ?, ?, 15, ?, ?)").join(", ")}`, values);
}
