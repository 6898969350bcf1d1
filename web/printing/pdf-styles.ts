// The style sheets of the printed invoice and quote. Lengths and font sizes in points.
import { StyleSheet } from "@react-pdf/renderer";
import {
  DOCUMENT_ACCENT_FALLBACK as ACCENT,
  DOCUMENT_INK as INK,
  DOCUMENT_RULE as RULE,
  DOCUMENT_TEXT_MUTED as MUTED,
  DOCUMENT_TEXT_SECONDARY as SECONDARY,
} from "./print-style";

// From `page` to `pgFooterText`: what both documents share.
const BODY = {
  page: {
    fontFamily: "Helvetica",
    fontSize: 10,
    color: INK,
    paddingTop: 52,
    paddingBottom: 90,
    paddingHorizontal: 52,
    backgroundColor: "#FFFFFF",
  },
  header: { flexDirection: "row", justifyContent: "space-between", alignItems: "flex-start", marginBottom: 18 },
  bizName: { fontFamily: "Helvetica-Bold", fontSize: 18, color: INK, marginBottom: 3 },
  bizSub: { fontSize: 9, color: MUTED },
  invLabel: { fontSize: 8, color: MUTED, letterSpacing: 1.2, marginBottom: 3 },
  invNumber: { fontFamily: "Helvetica-Bold", fontSize: 22, color: ACCENT },
  rule: { borderBottomWidth: 1.5, borderBottomColor: ACCENT, marginBottom: 26 },
  meta: { flexDirection: "row", justifyContent: "space-between", marginBottom: 30 },
  metaLabel: { fontSize: 7, color: MUTED, textTransform: "uppercase", letterSpacing: 1, marginBottom: 6 },
  billName: { fontFamily: "Helvetica-Bold", fontSize: 13, color: INK, marginBottom: 2 },
  billLine: { fontSize: 10, color: SECONDARY, marginBottom: 1 },
  dateRow: { fontFamily: "Helvetica-Bold", fontSize: 11, color: INK, marginBottom: 2, textAlign: "right" },
  tableHead: { flexDirection: "row", borderBottomWidth: 1, borderBottomColor: RULE, paddingBottom: 6 },
  thCell: { fontSize: 7, color: MUTED, textTransform: "uppercase", letterSpacing: 0.8 },
  tableRow: { flexDirection: "row", borderBottomWidth: 1, borderBottomColor: RULE, paddingVertical: 11 },
  tdCell: { fontSize: 10, color: INK },
  totalsWrap: { flexDirection: "row", justifyContent: "flex-end", marginTop: 14, marginBottom: 28 },
  totalsBox: { width: 230 },
  totRow: { flexDirection: "row", justifyContent: "space-between", paddingVertical: 4 },
  totLabel: { fontSize: 10, color: SECONDARY },
  totValue: { fontSize: 10, color: INK },
  totDivider: { borderBottomWidth: 2, borderBottomColor: INK, marginVertical: 6 },
  grandLabel: { fontFamily: "Helvetica-Bold", fontSize: 13, color: INK },
  grandValue: { fontFamily: "Helvetica-Bold", fontSize: 16, color: INK },
  statusBar: { flexDirection: "row", justifyContent: "space-between", alignItems: "center", marginBottom: 24 },
  pill: { flexDirection: "row", alignItems: "center", paddingHorizontal: 10, paddingVertical: 5, borderRadius: 20 },
  dot: { width: 6, height: 6, borderRadius: 3, marginRight: 5 },
  pillText: { fontFamily: "Helvetica-Bold", fontSize: 9 },
  extraTitle: { fontSize: 7, color: MUTED, textTransform: "uppercase", letterSpacing: 1, marginTop: 18, marginBottom: 5 },
  extraBody: { fontSize: 9, color: SECONDARY, lineHeight: 1.5 },
  pgFooterText: { fontSize: 7, color: MUTED },
} as const;

// The footer's row of the business's name, the number and the page number.
const PAGE_ROW = {
  borderTopWidth: 1,
  borderTopColor: RULE,
  paddingTop: 7,
  flexDirection: "row",
  justifyContent: "space-between",
} as const;

export const invoicePdfStyles = StyleSheet.create({
  ...BODY,
  pgFooter: { position: "absolute", bottom: 24, left: 52, right: 52 },
  pgFooterBanking: { borderTopWidth: 1, borderTopColor: RULE, paddingTop: 7, paddingBottom: 7 },
  pgFooterBankingLabel: {
    fontSize: 6,
    color: MUTED,
    textTransform: "uppercase",
    letterSpacing: 1,
    marginBottom: 4,
    fontFamily: "Helvetica-Bold",
  },
  pgFooterBankingRow: { flexDirection: "row", flexWrap: "wrap" },
  pgFooterBankingField: { flexDirection: "row", marginRight: 20, marginBottom: 2 },
  pgFooterBankingKey: { fontSize: 7, color: MUTED, width: 62 },
  pgFooterBankingVal: { fontSize: 7, color: SECONDARY, fontFamily: "Helvetica-Bold" },
  pgFooterPageRow: PAGE_ROW,
});

// The quote has no banking block, so its footer needs less room at the bottom.
export const quotePdfStyles = StyleSheet.create({
  ...BODY,
  page: { ...BODY.page, paddingBottom: 60 },
  subDate: { fontSize: 9, color: MUTED },
  pgFooter: { position: "absolute", bottom: 24, left: 52, right: 52, ...PAGE_ROW },
});
