// The rows and cells of a record table: the list pages' and the dashboard's (which is
// part of the start-up script, so this module stays apart from the rest of the list kit).
import type { ComponentProps, KeyboardEvent, ReactNode } from "react";
import { cn } from "./cn";

/**
 * A body row that opens its record: by a click anywhere on it, or from the keyboard (Tab
 * reaches it in order, Enter opens it), with a focus ring. Rows are shaded in turn.
 */
export function ListRow({ onOpen, className, ...props }: Omit<ComponentProps<"tr">, "onClick"> & { onOpen: () => void }) {
  const openOnEnter = (event: KeyboardEvent<HTMLTableRowElement>) => {
    if (event.key === "Enter" && event.target === event.currentTarget) {
      event.preventDefault();
      onOpen();
    }
  };
  return (
    <tr
      tabIndex={0}
      onClick={onOpen}
      onKeyDown={openOnEnter}
      className={cn(
        "cursor-pointer border-b even:bg-muted/30 hover:bg-accent/50",
        "focus-visible:bg-accent/50 focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-ring",
        className,
      )}
      {...props}
    />
  );
}

/**
 * A cell of free text (names, numbers typed by the user, e-mail addresses): one line, a
 * long text cut with an ellipsis and shown whole on hover, so that it never pushes the
 * other columns out of the table. Its column's width comes from the column's class.
 */
export function TextCell({ text, className, children }: { text: string | null | undefined; className?: string; children?: ReactNode }) {
  return (
    <td className={cn("max-w-0 py-2", className)} title={text || undefined}>
      <div className="truncate">{children ?? text}</div>
    </td>
  );
}

/**
 * The classes of a document number's cell in a list: whole up to 12rem, and in the
 * tightest list (seven-figure amounts beside the sidebar at 800 px) cut sooner, whole in
 * its title.
 */
export const NUMBER_CELL_CLASSES = "max-w-48 font-mono font-semibold group-data-[density=tightest]/list:max-w-20";
