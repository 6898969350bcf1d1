// The parts the printed invoice and quote share, drawn from either style sheet: header,
// meta block, line table, totals, status bar, notes and terms.
import type { ReactNode } from "react";
import { Text, View, type Styles } from "@react-pdf/renderer";
import { formatMoney, type BusinessProfile } from "@/data";
import {
  DOCUMENT_DISCOUNT_RED,
  DOCUMENT_PAID_GREEN,
  DOCUMENT_TEXT_MUTED,
  type DocumentStatusStyle,
} from "./print-style";
import {
  businessAddressLine,
  businessDisplayName,
  businessSubLine,
  businessVatLine,
  contactAddressLine,
  documentTerms,
  type DocumentDateLine,
  type DocumentParty,
  type PrintedFigures,
} from "./print-values";
import type { invoicePdfStyles } from "./pdf-styles";

type Style = Styles[string];

/** The keys both style sheets hold with the same values (`page` apart). */
export type PdfBodyStyles = Pick<
  typeof invoicePdfStyles,
  | "header" | "bizName" | "bizSub" | "invLabel" | "invNumber" | "rule" | "meta" | "metaLabel" | "billName" | "billLine"
  | "dateRow" | "tableHead" | "thCell" | "tableRow" | "tdCell" | "totalsWrap" | "totalsBox" | "totRow" | "totLabel"
  | "totValue" | "totDivider" | "grandLabel" | "grandValue" | "statusBar" | "pill" | "dot" | "pillText" | "extraTitle"
  | "extraBody"
>;

export function PdfHeader({ s, business, label, number, accent }: {
  s: PdfBodyStyles;
  business: BusinessProfile;
  label: string;
  number: string;
  accent: string;
}) {
  const subLine = businessSubLine(business);
  const addressLine = businessAddressLine(business);
  const vatLine = businessVatLine(business);
  return (
    <>
      <View style={s.header}>
        {/* Room as the customer's box has, so a long address wraps before the number. */}
        <View style={{ flex: 1, paddingRight: 20 }}>
          <Text style={s.bizName}>{businessDisplayName(business)}</Text>
          {addressLine !== "" && <Text style={s.billLine}>{addressLine}</Text>}
          {vatLine !== "" && <Text style={[s.billLine, { color: DOCUMENT_TEXT_MUTED }]}>{vatLine}</Text>}
          {subLine !== "" && <Text style={s.bizSub}>{subLine}</Text>}
        </View>
        <View style={{ alignItems: "flex-end" }}>
          <Text style={s.invLabel}>{label}</Text>
          <Text style={[s.invNumber, { color: accent }]}>{`#${number}`}</Text>
        </View>
      </View>
      <View style={[s.rule, { borderBottomColor: accent }]} />
    </>
  );
}

const DATE_STYLES: Record<DocumentDateLine["kind"], Style | undefined> = {
  date: undefined,
  paid: { color: DOCUMENT_PAID_GREEN },
  note: { fontSize: 9, color: DOCUMENT_TEXT_MUTED },
};

export function PdfMeta({ s, partyLabel, party, dates }: {
  s: PdfBodyStyles;
  partyLabel: string;
  party: DocumentParty;
  dates: readonly DocumentDateLine[];
}) {
  const addressLine = contactAddressLine(party);
  return (
    <View style={s.meta}>
      <View style={{ flex: 1, paddingRight: 20 }}>
        <Text style={s.metaLabel}>{partyLabel}</Text>
        <Text style={s.billName}>{party.contact_name}</Text>
        {addressLine !== "" && <Text style={s.billLine}>{addressLine}</Text>}
        {!!party.contact_vat_number && <Text style={[s.billLine, { color: DOCUMENT_TEXT_MUTED }]}>{`VAT: ${party.contact_vat_number}`}</Text>}
      </View>
      <View style={{ alignItems: "flex-end" }}>
        <Text style={s.metaLabel}>Dates</Text>
        {dates.map((line) => {
          const extra = DATE_STYLES[line.kind];
          return (
            <Text key={line.text} style={extra ? [s.dateRow, extra] : s.dateRow}>
              {line.text}
            </Text>
          );
        })}
      </View>
    </View>
  );
}

const COLUMNS = [
  { title: "Description", flex: 2.5 },
  { title: "QTY", flex: 0.7 },
  { title: "Rate", flex: 1.5 },
  { title: "Tax", flex: 0.8 },
  { title: "Disc", flex: 0.8 },
  { title: "Amount", flex: 1.5 },
] as const;

// Number cells stay at the top when a long description wraps.
const right = (flex: number): Style => ({ flex, textAlign: "right", alignSelf: "flex-start" });

export function PdfLineTable({ s, figures, currency }: { s: PdfBodyStyles; figures: PrintedFigures; currency: string }) {
  const money = (amount: number) => formatMoney(amount, currency);
  return (
    <>
      <View style={s.tableHead}>
        {COLUMNS.map((column, index) => (
          <Text key={column.title} style={[s.thCell, index === 0 ? { flex: column.flex } : { flex: column.flex, textAlign: "right" }]}>
            {column.title}
          </Text>
        ))}
      </View>
      {figures.rows.map((row) => (
        <View key={row.key} style={s.tableRow}>
          <Text style={[s.tdCell, { flex: COLUMNS[0].flex }]}>{row.description}</Text>
          <Text style={[s.tdCell, right(COLUMNS[1].flex)]}>{row.quantity}</Text>
          <Text style={[s.tdCell, right(COLUMNS[2].flex)]}>{money(row.unitPrice)}</Text>
          <Text style={[s.tdCell, right(COLUMNS[3].flex)]}>{row.tax}</Text>
          <Text style={[s.tdCell, right(COLUMNS[4].flex)]}>{row.discount}</Text>
          <Text style={[s.tdCell, right(COLUMNS[5].flex)]}>{money(row.amount)}</Text>
        </View>
      ))}
    </>
  );
}

export function PdfTotals({ s, figures, discountPercent, currency, grandLabel }: {
  s: PdfBodyStyles;
  figures: PrintedFigures;
  discountPercent: number;
  currency: string;
  grandLabel: string;
}) {
  const money = (amount: number) => formatMoney(amount, currency);
  const { totals } = figures;
  const red = { color: DOCUMENT_DISCOUNT_RED };
  const row = (label: string, value: string, colour?: Style) => (
    <View style={s.totRow}>
      <Text style={colour ? [s.totLabel, colour] : s.totLabel}>{label}</Text>
      <Text style={colour ? [s.totValue, colour] : s.totValue}>{value}</Text>
    </View>
  );
  return (
    <View style={s.totalsWrap}>
      <View style={s.totalsBox}>
        {row("Subtotal", money(totals.subtotal))}
        {totals.docDiscount > 0 && (
          <>
            {/* WinAnsi has no minus sign: the hyphen-minus prints. */}
            {row(`Less: Discount (${discountPercent}%)`, `-${money(totals.docDiscount)}`, red)}
            {row("Taxable Amount", money(totals.taxableAmount))}
          </>
        )}
        {row(figures.vatLabel, money(totals.taxTotal))}
        <View style={s.totDivider} />
        <View style={s.totRow}>
          <Text style={s.grandLabel}>{grandLabel}</Text>
          <Text style={s.grandValue}>{money(totals.total)}</Text>
        </View>
      </View>
    </View>
  );
}

export function PdfStatusBar({ s, status, children }: { s: PdfBodyStyles; status: DocumentStatusStyle; children?: ReactNode }) {
  return (
    <View style={s.statusBar}>
      <View style={[s.pill, { backgroundColor: status.bg }]}>
        <View style={[s.dot, { backgroundColor: status.dot }]} />
        <Text style={[s.pillText, { color: status.fg }]}>{status.label}</Text>
      </View>
      {children}
    </View>
  );
}

export function PdfNotesAndTerms({ s, notes, docTerms, businessTerms }: {
  s: PdfBodyStyles;
  notes: string;
  docTerms: string;
  businessTerms: string;
}) {
  const terms = documentTerms(docTerms, businessTerms);
  return (
    <>
      {!!notes && (
        <View>
          <Text style={s.extraTitle}>Notes</Text>
          <Text style={s.extraBody}>{notes}</Text>
        </View>
      )}
      {terms !== "" && (
        <View>
          <Text style={s.extraTitle}>Terms & Conditions</Text>
          <Text style={s.extraBody}>{terms}</Text>
        </View>
      )}
    </>
  );
}

/** The footer's three texts: business name (none without one), number, "Page N of M". */
export function PdfPageTexts({ style, businessName, number }: { style: Style; businessName: string; number: string }) {
  return (
    <>
      <Text style={style}>{businessName}</Text>
      <Text style={style}>{number}</Text>
      <Text style={style} render={({ pageNumber, totalPages }) => `Page ${pageNumber} of ${totalPages}`} />
    </>
  );
}
