// The read-only parts of a document detail page that invoices and quotes share:
// the stored lines with their amounts, and the notes and terms blocks.
import type { ReactNode } from "react";
import { TriangleAlertIcon } from "lucide-react";
import { Money, cn } from "@/ui";
import { lineGrossAmount, lineListAmount, type RefusedField } from "./document-totals";
import type { EditorLine } from "./editor-lines";
import { UNREADABLE_FIGURE, lineFigureNames } from "./stored-figures";

/** 12.5 gives 12.5%; nothing above 0 gives a dash. */
function percentText(value: number): string {
  return value > 0 ? `${value}%` : "—";
}

const HEADERS = ["Description", "Qty", "Unit Price", "Amount", "Disc%", "Tax%", "Total"];

/** A figure that counts as 0 because it cannot be read: a dash where the figure stands. */
function UnreadableCell() {
  return (
    <span data-unreadable className="text-destructive" title={UNREADABLE_FIGURE}>
      {"\u2014"}
    </span>
  );
}

/** What counts as 0 because it cannot be read, in words, under its line or row. */
export function UnreadableNote({ what }: { what: string }) {
  return (
    <div role="note" data-unreadable className="mt-0.5 flex items-center gap-1 text-xs font-normal text-destructive">
      <TriangleAlertIcon className="size-3.5 shrink-0" aria-hidden />
      {`${UNREADABLE_FIGURE}: ${what}`}
    </div>
  );
}

/**
 * Stored lines (as display lines) in their order; every amount in `currency`. In a narrow
 * window the cells pad less and the text is smaller, so that the numbers stay in view and
 * the description wraps. A figure that could not be read (`unreadable`, per line) shows
 * a dash, and the line says which figures count as 0.
 */
export function DocumentLinesTable({
  lines,
  currency,
  unreadable = [],
}: {
  lines: readonly EditorLine[];
  currency: string;
  unreadable?: readonly (readonly RefusedField[])[];
}) {
  const money = (amount: number) => <Money amount={amount} currency={currency} />;
  return (
    <div className="@container/lines">
      <table
        className={cn(
          "w-full border-collapse text-sm @max-[42rem]/lines:[&_:is(td,th)]:px-2",
          "@max-[36rem]/lines:text-xs @max-[36rem]/lines:[&_:is(td,th)]:px-1",
        )}
      >
        <thead className="sticky top-0 z-10 bg-muted">
          <tr className="text-[10px] font-semibold uppercase tracking-wider text-muted-foreground @max-[36rem]/lines:tracking-normal">
            {HEADERS.map((header, index) => (
              <th key={header} className={`whitespace-nowrap px-4 py-2 font-semibold ${index === 0 ? "text-left" : "text-right"}`}>
                {header}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {lines.map((line, index) => {
            const refused = unreadable[index] ?? [];
            const figure = (field: RefusedField, shown: ReactNode) => (refused.includes(field) ? <UnreadableCell /> : shown);
            return (
              <tr
                key={line._key}
                data-line-id={line._key}
                data-unreadable-figures={refused.length ? refused.join(" ") : undefined}
                className={cn("border-b even:bg-muted/30", refused.length && "bg-destructive/10 even:bg-destructive/10")}
              >
                <td className="px-4 py-2 [overflow-wrap:anywhere]">
                  {line.item_description}
                  {refused.length > 0 && <UnreadableNote what={lineFigureNames(refused)} />}
                </td>
                <td className="whitespace-nowrap px-4 py-2 text-right tabular-nums">
                  {figure("quantity", line.quantity)}
                  {line.unit ? ` ${line.unit}` : ""}
                </td>
                <td className="whitespace-nowrap px-4 py-2 text-right tabular-nums">{figure("unit_price", money(line.unit_price))}</td>
                <td className="whitespace-nowrap px-4 py-2 text-right tabular-nums">{money(lineListAmount(line))}</td>
                <td className="whitespace-nowrap px-4 py-2 text-right tabular-nums">{figure("discount_percent", percentText(line.discount_percent))}</td>
                <td className="whitespace-nowrap px-4 py-2 text-right tabular-nums">{figure("tax_rate", percentText(line.tax_rate))}</td>
                <td className="whitespace-nowrap px-4 py-2 text-right font-medium tabular-nums">{money(lineGrossAmount(line))}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}

/** "Notes" and "Terms", each only when it has text; line breaks are kept. */
export function DocumentNotes({ notes, terms }: { notes: string; terms: string }) {
  return (
    <div className="flex min-w-0 flex-1 gap-6">
      {notes && <TextBlock label="Notes" text={notes} />}
      {terms && <TextBlock label="Terms" text={terms} />}
    </div>
  );
}

function TextBlock({ label, text }: { label: string; text: string }) {
  return (
    <div className="min-w-0 flex-1">
      <div className="text-[10px] font-medium uppercase tracking-wide text-muted-foreground">{label}</div>
      <p className="whitespace-pre-wrap text-sm">{text}</p>
    </div>
  );
}
