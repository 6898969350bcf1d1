import { PlusIcon } from "lucide-react";
import { memo, useLayoutEffect, useMemo, useRef, type ReactNode } from "react";
import { DEFAULT_CURRENCY, useBusinessCurrency } from "@/data";
import { Button, Input, Money, NumberInput, Separator, cn } from "@/ui";
import { countedDocument, lineGrossAmount, lineListAmount, type CountedDocument, type RefusedField } from "./document-totals";
import { newEditorLine, withProduct, type EditorLine } from "./editor-lines";
import { GripMark, TrashMark } from "./line-icons";
import { ProductOptionPicker } from "./product-picker";
import { useProductOptions, type ProductOption } from "./picker-options";

interface LineItemsEditorProps {
  items: EditorLine[];
  onChange: (items: EditorLine[]) => void;
  docDiscountPercent?: number;
  onDocDiscountChange?: (percent: number) => void;
  currency?: string;
  /**
   * `countedDocument` of these `items` and this discount, when the caller has worked it
   * out already (the form's totals box shows the same figures).
   */
  counted?: CountedDocument<EditorLine>;
}

// The lines sit in one row each while the editor is at least 55rem wide, Description keeping
// about 11rem beside the fixed columns. A narrower editor (a small window, the sidebar beside
// it) gives each line two rows: product and description, then the numbers, each under its
// own small label; the column heads are then hidden. The elements and their order are the
// same in both, so the keyboard goes through a line the same way.
const GRID = cn(
  "grid grid-cols-[20px_150px_minmax(0,1fr)_70px_96px_96px_56px_56px_96px_32px] items-center gap-1",
  // Money columns never get narrower than their amount.
  "@max-[55rem]/lines:grid-cols-[minmax(0,0.8fr)_minmax(0,1.1fr)_minmax(max-content,1.2fr)_minmax(0,0.7fr)_minmax(0,0.7fr)_minmax(max-content,1.2fr)_28px]",
  "@max-[55rem]/lines:items-end @max-[55rem]/lines:gap-y-1.5",
);
/** A field's label in the two-row layout; in one row the column head names it. */
const CELL_LABEL = "hidden text-right text-[10px] font-medium uppercase tracking-wide text-muted-foreground @max-[55rem]/lines:block";
/** The wrapper of a field and its label: a column in two rows, no box of its own in one. */
const CELL = "contents @max-[55rem]/lines:flex @max-[55rem]/lines:min-w-0 @max-[55rem]/lines:flex-col @max-[55rem]/lines:gap-0.5";

/** What a line does to the list, by the line's key; the same functions for the editor's life. */
interface LineActions {
  update: (key: string, changes: Partial<EditorLine>) => void;
  /** "Remove product link" (null) drops only the link; description, price and rate stay. */
  pick: (key: string, product: ProductOption | null) => void;
  remove: (key: string) => void;
}

/**
 * Controlled: every change hands the complete new list to `onChange`. A line is drawn
 * again only when its own values (or its place, its refused fields, the currency) change:
 * a key typed into one line of a long document costs what it costs in a short one.
 */
export const LineItemsEditor = memo(function LineItemsEditor({
  items,
  onChange,
  docDiscountPercent = 0,
  onDocDiscountChange,
  currency = DEFAULT_CURRENCY,
  counted: countedByCaller,
}: LineItemsEditorProps) {
  // What cannot be worked out to the cent counts as nothing, and its field is refused.
  const counted = useMemo(
    () => countedByCaller ?? countedDocument(items, docDiscountPercent),
    [countedByCaller, items, docDiscountPercent],
  );
  const { totals } = counted;
  const money = (amount: number, prefix?: string) => <Money amount={amount} currency={currency} prefix={prefix} />;

  // The lines' handlers read the list they change when they run, so that they stay the
  // same functions and a line's row need not be drawn again when another line changes.
  const latest = useRef({ items, onChange });
  useLayoutEffect(() => {
    latest.current = { items, onChange };
  });
  const actions = useMemo<LineActions>(() => {
    const edit = (key: string, change: (line: EditorLine) => EditorLine) => {
      const { items: lines, onChange: handOver } = latest.current;
      handOver(lines.map((line) => (line._key === key ? change(line) : line)));
    };
    return {
      update: (key, changes) => edit(key, (line) => ({ ...line, ...changes })),
      pick: (key, product) => edit(key, (line) => (product ? withProduct(line, product) : { ...line, product_id: null })),
      remove: (key) => latest.current.onChange(latest.current.items.filter((line) => line._key !== key)),
    };
  }, []);

  // Read once for every line's picker.
  const products = useProductOptions().data ?? NO_PRODUCTS;
  const productCurrency = useBusinessCurrency();

  return (
    <div data-editor="line-items" className="@container/lines flex flex-col gap-2">
      {/* The padding leaves room for the focus ring, the margin takes it back. */}
      <div data-lines className="-my-1 overflow-x-auto py-1">
        <div className="flex min-w-[55rem] flex-col gap-2 @max-[55rem]/lines:min-w-0">
          <div
            data-column-heads
            className={cn(GRID, "px-1 text-[10px] font-medium uppercase tracking-wide text-muted-foreground @max-[55rem]/lines:hidden")}
          >
            <span />
            <span>Product</span>
            <span>Description</span>
            <span className="text-right">Qty</span>
            <span className="text-right">Unit Price</span>
            <span className="text-right">Amount</span>
            <span className="text-right">Disc%</span>
            <span className="text-right">Tax%</span>
            <span className="text-right">Total</span>
            <span />
          </div>

          {/* A plain block, not a flex column: in a flex column of 1,000 rows the frame
              after a key typed into one of them took about twice as long. */}
          {items.length > 0 && (
            <div data-line-rows>
              {items.map((line, index) => (
                <LineRow
                  key={line._key}
                  line={line}
                  counted={counted.lines[index]}
                  refused={counted.refused[index]}
                  index={index}
                  currency={currency}
                  products={products}
                  productCurrency={productCurrency}
                  actions={actions}
                />
              ))}
            </div>
          )}
        </div>
      </div>
      {items.length === 0 && (
        <div className="py-6 text-center text-sm text-muted-foreground">No line items — add one below</div>
      )}

      <div>
        <Button
          type="button"
          variant="outline"
          size="sm"
          className="h-7 text-xs"
          onClick={() => onChange([...items, newEditorLine()])}
        >
          <PlusIcon className="size-3.5" />
          Add Line Item
        </Button>
      </div>

      <Separator />

      <div className="flex justify-end">
        <div data-totals="editor" className="flex w-72 flex-col gap-1 text-sm">
          <TotalsRow label="Subtotal (excl. VAT)" value={money(totals.subtotal)} />
          {onDocDiscountChange && (
            <div className="flex items-center justify-between gap-2" data-total="discount">
              <span className="flex items-center gap-1 text-muted-foreground">
                Discount
                <NumberInput
                  data-col="doc-discount"
                  aria-label="Discount %"
                  min={0}
                  max={100}
                  step={0.5}
                  className="h-6 w-16 px-1.5 text-right text-xs"
                  value={docDiscountPercent}
                  refused={counted.docDiscountRefused}
                  onValueChange={onDocDiscountChange}
                />
                %
              </span>
              {totals.docDiscount > 0 ? (
                <span className="tabular-nums text-destructive">{money(totals.docDiscount, "\u2212")}</span>
              ) : (
                <span className="tabular-nums text-muted-foreground">{money(0)}</span>
              )}
            </div>
          )}
          <TotalsRow label="Taxable Amount" value={money(totals.taxableAmount)} />
          <TotalsRow label="VAT" value={money(totals.taxTotal)} />
          <TotalsRow label="Total" value={money(totals.total)} bold />
        </div>
      </div>
    </div>
  );
});

const NO_PRODUCTS: readonly ProductOption[] = [];

interface LineRowProps {
  line: EditorLine;
  /** The line as the totals count it: itself, or a copy with its refused fields at 0. */
  counted: EditorLine;
  refused: ReadonlySet<RefusedField>;
  index: number;
  currency: string;
  products: readonly ProductOption[];
  productCurrency: string;
  actions: LineActions;
}

/** One line of the editor; drawn again only when one of its props changes. */
const LineRow = memo(function LineRow({ line, counted, refused, index, currency, products, productCurrency, actions }: LineRowProps) {
  const key = line._key;
  return (
    <div
      data-line-index={index}
      className={cn(GRID, "rounded-sm px-1 py-0.5 @max-[55rem]/lines:py-1.5", index % 2 === 1 && "bg-muted/40")}
    >
      <GripMark className="size-4 text-muted-foreground @max-[55rem]/lines:hidden" />
      <div className="contents @max-[55rem]/lines:col-span-2 @max-[55rem]/lines:block @max-[55rem]/lines:min-w-0">
        <ProductOptionPicker
          label="Product"
          options={products}
          currency={productCurrency}
          value={line.product_id}
          onChange={(product) => actions.pick(key, product)}
        />
      </div>
      <Input
        data-col="description"
        aria-label="Description"
        className="h-7 px-1.5 text-xs @max-[55rem]/lines:col-span-5"
        placeholder="Description…"
        value={line.item_description}
        onChange={(e) => actions.update(key, { item_description: e.target.value })}
      />
      <LineNumberCell column="quantity" label="Qty" step={0.01} value={line.quantity} refused={refused.has("quantity")} onValue={(v) => actions.update(key, { quantity: v })} />
      <LineNumberCell column="unit-price" label="Unit Price" step={0.01} value={line.unit_price} refused={refused.has("unit_price")} onValue={(v) => actions.update(key, { unit_price: v })} />
      <LineAmountCell column="amount" label="Amount">
        <Money amount={lineListAmount(counted)} currency={currency} />
      </LineAmountCell>
      <LineNumberCell column="discount" label="Disc%" max={100} step={0.5} value={line.discount_percent} refused={refused.has("discount_percent")} onValue={(v) => actions.update(key, { discount_percent: v })} />
      <LineNumberCell column="tax-rate" label="Tax%" max={100} step={0.5} value={line.tax_rate} refused={refused.has("tax_rate")} onValue={(v) => actions.update(key, { tax_rate: v })} />
      <LineAmountCell column="total" label="Total" className="font-medium">
        <Money amount={lineGrossAmount(counted)} currency={currency} />
      </LineAmountCell>
      <Button
        type="button"
        variant="ghost"
        size="icon"
        aria-label="Delete line"
        data-action="delete-line"
        className="size-7"
        onClick={() => actions.remove(key)}
      >
        <TrashMark className="size-3.5" />
      </Button>
    </div>
  );
});

/** One number column of a line, named by its column head; at or above 0, or the form is not submitted. */
function LineNumberCell({
  column,
  label,
  max,
  step,
  value,
  refused,
  onValue,
}: {
  column: string;
  label: string;
  max?: number;
  step: number;
  value: number;
  refused: boolean;
  onValue: (value: number) => void;
}) {
  return (
    <label className={CELL}>
      <span data-cell-label className={CELL_LABEL}>{label}</span>
      <NumberInput
        data-col={column}
        aria-label={label}
        min={0}
        max={max}
        step={step}
        className="h-7 px-1.5 text-right text-xs"
        value={value}
        refused={refused}
        onValueChange={onValue}
      />
    </label>
  );
}

/** One amount of a line, worked out from its fields; named like a number column. */
function LineAmountCell({ column, label, className, children }: { column: string; label: string; className?: string; children: ReactNode }) {
  return (
    <div className={CELL}>
      <span data-cell-label className={CELL_LABEL}>{label}</span>
      {/* As tall as a field in two rows, so that the amount sits on the fields' text line. */}
      <span data-col={column} className={cn("text-right text-xs tabular-nums @max-[55rem]/lines:leading-7", className)}>
        {children}
      </span>
    </div>
  );
}

function TotalsRow({ label, value, bold = false }: { label: string; value: ReactNode; bold?: boolean }) {
  return (
    <div className={cn("flex items-center justify-between gap-2", bold && "font-bold")} data-total={label}>
      <span className={cn(!bold && "text-muted-foreground")}>{label}</span>
      <span className="tabular-nums">{value}</span>
    </div>
  );
}
