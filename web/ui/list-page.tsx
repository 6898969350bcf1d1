import { useRef, type ReactNode } from "react";
import { PlusIcon, SearchIcon } from "lucide-react";
import { Button } from "./button";
import { cn } from "./cn";
import { useFittedDensity } from "./fitted-density";
import { Input } from "./input";
import { Pagination } from "./pagination";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "./tabs";
import type { ListPageState } from "./use-list-page";

/** A search box with the search icon inside its left edge; every keystroke reports the text. */
export function SearchField({
  value,
  placeholder,
  onValueChange,
}: {
  value: string;
  placeholder: string;
  onValueChange: (value: string) => void;
}) {
  return (
    <div className="relative w-full max-w-xs">
      <SearchIcon className="pointer-events-none absolute top-1/2 left-2.5 size-3.5 -translate-y-1/2 text-muted-foreground" />
      <Input
        type="text"
        value={value}
        placeholder={placeholder}
        className="h-8 pl-8 text-sm"
        onChange={(event) => onValueChange(event.target.value)}
      />
    </div>
  );
}

/**
 * One tab per filter value, with an optional icon before its label; labels are capitalised
 * by the stylesheet. It goes inside a `Tabs` root that also holds the panel the tabs show.
 */
export function FilterTabs<T extends string>({
  filters,
  label = (filter) => filter,
  icon,
}: {
  filters: readonly T[];
  label?: (filter: T) => string;
  icon?: (filter: T) => ReactNode;
}) {
  return (
    <TabsList className="h-8">
      {filters.map((filter) => (
        <TabsTrigger key={filter} value={filter} className="px-2.5 text-xs capitalize">
          {icon?.(filter)}
          {label(filter)}
        </TabsTrigger>
      ))}
    </TabsList>
  );
}

export interface ListColumn {
  label: string;
  align?: "right";
  className?: string;
}

/** The tabs of a filter the user picks; labels are capitalised by the stylesheet. */
export interface ListFilterTabs<F> {
  filters: readonly F[];
  label?: (filter: F) => string;
  icon?: (filter: F) => ReactNode;
}

interface ListPageProps<F> {
  /** The page, filter, search and loading state of `useListPage`. */
  list: ListPageState<F, unknown>;
  searchPlaceholder: string;
  /** None where the filter is fixed. */
  filterTabs?: ListFilterTabs<F>;
  /** Buttons of the top bar, after the search box and the tabs. */
  actions?: ReactNode;
  /** The button that starts a new record, at the top bar's end; disabled without `onClick`. */
  newRecord: { label: string; onClick?: () => void };
  /** Whether the top bar wraps onto a second line when narrow (it always does when very narrow). */
  toolbarWraps?: boolean;
  columns: readonly ListColumn[];
  emptyText: string;
  /** The body rows; none shows `emptyText`. */
  children: ReactNode[];
}

/** A list page: top bar, a table whose header stays in view while it scrolls, and the pager. */
export function ListPage<F extends string>({
  list,
  searchPlaceholder,
  filterTabs,
  actions,
  newRecord,
  toolbarWraps = true,
  columns,
  emptyText,
  children,
}: ListPageProps<F>) {
  const { pagination } = list;
  const message = (text: string) => (
    <tr>
      <td colSpan={columns.length} className="py-6 text-center text-muted-foreground">
        {text}
      </td>
    </tr>
  );
  // Cell padding is the table's, narrower when the columns need the room, and in the
  // least room the text is smaller too, so that every column stays in view, the
  // free-text ones cut short (measured: the values, the columns and the desktop's text
  // size decide it, not the width alone).
  const scroller = useRef<HTMLDivElement>(null);
  useFittedDensity(scroller);

  // The table is the panel of the tab chosen: the tabs then name a panel that exists,
  // and the panel, which holds the rows the filter shows, is named by its tab.
  const scrollBox = (
    <div
      ref={scroller}
      className="group/list min-h-0 flex-1 overflow-auto focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-ring"
    >
      <table
        className={cn(
          "w-full border-collapse text-sm [&_:is(td,th)]:px-4 group-data-[density=compact]/list:[&_:is(td,th)]:px-2",
          "group-data-[density=tight]/list:text-xs group-data-[density=tight]/list:[&_:is(td,th)]:px-1",
          "group-data-[density=tightest]/list:text-[11px] group-data-[density=tightest]/list:[&_:is(td,th)]:px-0.5",
        )}
      >
        <thead className="sticky top-0 z-10 bg-muted">
          <tr className="text-left text-[10px] font-semibold uppercase tracking-wider text-muted-foreground group-data-[density=tight]/list:tracking-normal group-data-[density=tightest]/list:tracking-normal">
            {columns.map((column) => (
              <th
                key={column.label}
                className={cn(column.className, "whitespace-nowrap py-2 font-semibold", column.align === "right" && "text-right")}
              >
                {column.label}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>{list.isLoading ? message("Loading…") : children.length === 0 ? message(emptyText) : children}</tbody>
      </table>
    </div>
  );

  const page = (
    <div className="@container/list-page flex h-full min-h-0 flex-col">
      {/* A bar that keeps to one line still wraps where the search box would be squeezed. */}
      <div
        className={cn(
          "flex items-center gap-2 border-b px-4 py-2",
          toolbarWraps ? "flex-wrap" : "@max-[36rem]/list-page:flex-wrap",
        )}
      >
        <SearchField value={list.search} placeholder={searchPlaceholder} onValueChange={list.setSearch} />
        {filterTabs && <FilterTabs {...filterTabs} />}
        {actions}
        <Button size="sm" className="ml-auto h-7 text-xs" disabled={!newRecord.onClick} onClick={newRecord.onClick}>
          <PlusIcon className="size-3.5" />
          {newRecord.label}
        </Button>
      </div>

      {filterTabs ? (
        <TabsContent value={list.filter} asChild>
          {scrollBox}
        </TabsContent>
      ) : (
        scrollBox
      )}

      <div className="shrink-0 border-t bg-card">
        <Pagination
          page={pagination.page}
          totalPages={pagination.totalPages}
          total={pagination.total}
          onPageChange={pagination.setPage}
        />
      </div>
    </div>
  );
  return filterTabs ? (
    <Tabs value={list.filter} onValueChange={(next) => list.setFilter(next as F)} className="gap-0" asChild>
      {page}
    </Tabs>
  ) : (
    page
  );
}
