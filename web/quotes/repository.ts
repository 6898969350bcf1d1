// Quote reads and writes, and the conversion of a quote into a draft invoice.
// Every multi-statement write goes as one batch, so it takes effect whole or not at all.
import {
  addDays,
  containsPattern,
  executeBatch,
  firstFreeDocumentNumber,
  nextDocumentNumber,
  newUuid,
  nowTimestamp,
  selectPage,
  selectRows,
  toIsoDate,
  type BatchStatement,
} from "@/data";
import {
  DOCUMENT_INPUT_FIELDS,
  advanceCounterStatement,
  createDocumentStatements,
  documentContactFields,
  insertLineItemsStatement,
  withDocumentTotals,
  type DocumentFiguresKey,
  selectDocumentLines,
  selectDocumentWithContact,
  storedLineInputs,
  updateDocumentStatements,
  type DocumentTable,
  type LineItemInput,
} from "@/documents";
import type { PagedResult } from "@/data";
import type {
  NextQuoteNumber,
  Quote,
  QuoteDetail,
  QuoteDocumentData,
  QuoteForEdit,
  QuoteInput,
  QuoteListParams,
  QuoteListRow,
  QuoteWithContact,
} from "./types";

export const QUOTE_ALREADY_INVOICED = "Quote has already been converted to an invoice";
export const BUSINESS_PROFILE_NOT_FOUND = "Business profile not found";
export const QUOTE_NOT_FOUND = "Quote not found";

export async function listQuotes({
  status,
  page = 1,
  pageSize = 50,
  search,
}: QuoteListParams): Promise<PagedResult<QuoteListRow>> {
  const listed = await selectPage<Omit<QuoteListRow, "total"> & DocumentFiguresKey>({
    columns: `q.id, q.number, COALESCE(c.display_name, '—') as display_name, q.issue_date, q.expiry_date,
       q.status, q.currency, q.discount_percent`,
    from: "quotes q LEFT JOIN contacts c ON c.id = q.contact_id",
    countFrom: "quotes q",
    conditions: [
      status !== "all" && { sql: "q.status = ?", params: [status] },
      !!search && {
        // The customer is matched by key, so the scan needs no contact joined to every quote.
        sql: "q.number LIKE ? OR q.contact_id IN (SELECT id FROM contacts WHERE display_name LIKE ?)",
        params: [containsPattern(search), containsPattern(search)],
      },
    ],
    orderBy: "q.issue_date DESC",
    page,
    pageSize,
  });
  // What the quote asks for, by the totals rule: the figure the detail page and the documents show.
  const data = await withDocumentTotals("quote_id", listed.data, (totals) => ({ total: totals.total }));
  return { data: data.map(({ discount_percent: _discount, ...row }) => row), total: listed.total };
}

export async function getQuoteDetail(id: string): Promise<QuoteDetail> {
  const quote = await selectDocumentWithContact<Quote>("quotes", id);
  const lineItems = await selectDocumentLines("quote_id", id);
  return { quote, lineItems };
}

export function toQuoteDocument(q: QuoteWithContact): QuoteDocumentData {
  return {
    number: q.number,
    status: q.status,
    issue_date: q.issue_date,
    expiry_date: q.expiry_date,
    accepted_at: q.accepted_at,
    declined_at: q.declined_at,
    currency: q.currency,
    discount_percent: q.discount_percent,
    notes: q.notes,
    terms_and_conditions: q.terms_and_conditions,
    reference: q.reference,
    ...documentContactFields(q),
  };
}

export async function getQuoteForEdit(id: string): Promise<QuoteForEdit> {
  const rows = await selectRows<Quote>("SELECT * FROM quotes WHERE id = ?", [id]);
  const items = await selectDocumentLines("quote_id", id);
  return { quote: rows[0], items };
}

export function getNextQuoteNumber(): Promise<NextQuoteNumber> {
  return nextDocumentNumber("quotes");
}

/** The quote form's fields, in the column order of the quote writes. */
export const QUOTE_INPUT_FIELDS = [...DOCUMENT_INPUT_FIELDS, "expiry_date"] as const satisfies readonly (keyof QuoteInput)[];

const QUOTE_TABLE: DocumentTable<keyof QuoteInput> = {
  table: "quotes",
  lineParent: "quote_id",
  counter: "quote_next_number",
  fields: QUOTE_INPUT_FIELDS,
};

export async function createQuote(data: QuoteInput, lines: LineItemInput[], incrementNumber: boolean): Promise<string> {
  const id = newUuid();
  await executeBatch(createDocumentStatements(QUOTE_TABLE, id, data, lines, incrementNumber, nowTimestamp()));
  return id;
}

export async function updateQuote(id: string, data: QuoteInput, lines: LineItemInput[]): Promise<void> {
  await executeBatch(updateDocumentStatements(QUOTE_TABLE, id, data, lines, nowTimestamp()));
}

export async function convertQuoteToInvoice(quoteId: string): Promise<string> {
  const { quote, lineItems } = await getQuoteDetail(quoteId);
  if (!quote) throw new Error(QUOTE_NOT_FOUND);
  const profiles = await selectRows<{ invoice_prefix: string; invoice_next_number: number; payment_terms_days: number }>(
    "SELECT * FROM business_profile WHERE id = 'business-profile-singleton' LIMIT 1",
  );
  const profile = profiles[0];
  if (!profile) throw new Error(BUSINESS_PROFILE_NOT_FOUND);

  const moment = new Date();
  const now = moment.toISOString();
  // A number typed by hand earlier may hold the counter's value: take the next free one.
  const { number } = await firstFreeDocumentNumber("invoices", profile.invoice_prefix, profile.invoice_next_number);
  const invoiceId = newUuid();

  const statements: BatchStatement[] = [
    {
      sql: `INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, currency, exchange_rate,
              discount_percent, discount_label, notes, terms_and_conditions, reference, converted_from_quote_id,
              created_at, updated_at)
            VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)`,
      params: [
        invoiceId,
        number,
        "draft",
        toIsoDate(moment),
        toIsoDate(addDays(moment, profile.payment_terms_days)),
        quote.contact_id,
        quote.currency,
        quote.exchange_rate,
        quote.discount_percent,
        quote.discount_label,
        quote.notes,
        quote.terms_and_conditions,
        quote.reference,
        quoteId,
        now,
        now,
      ],
    },
    advanceCounterStatement("invoice_next_number", now),
  ];
  // The copy keeps the quote's order, renumbered from 0; the quote keeps its own lines.
  const lineInsert = insertLineItemsStatement("invoice_id", invoiceId, storedLineInputs(lineItems), now);
  if (lineInsert) statements.push(lineInsert);
  // Guarded: a quote converted meanwhile (a second click) rolls the whole batch back.
  statements.push({
    sql: "UPDATE quotes SET status='invoiced', converted_to_invoice_id=?, converted_at=?, updated_at=? WHERE id=? AND status <> 'invoiced'",
    params: [invoiceId, now, now, quoteId],
    minRowsAffected: 1,
    message: QUOTE_ALREADY_INVOICED,
  });
  await executeBatch(statements);
  return invoiceId;
}
