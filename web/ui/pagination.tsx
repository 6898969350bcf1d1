import { ChevronLeftIcon, ChevronRightIcon } from "lucide-react";
import { Button } from "./button";

export interface PaginationProps {
  page: number;
  totalPages: number;
  total: number;
  onPageChange: (page: number) => void;
}

/** The page numbers shown: two either side of the current one, never shifted at the ends. */
export function pageWindow(page: number, totalPages: number): number[] {
  const pages: number[] = [];
  for (let n = Math.max(1, page - 2); n <= Math.min(totalPages, page + 2); n++) pages.push(n);
  return pages;
}

export function resultCountText(total: number): string {
  return `${total} result${total === 1 ? "" : "s"}`;
}

export function Pagination({ page, totalPages, total, onPageChange }: PaginationProps) {
  if (totalPages <= 1) return null;

  return (
    <div className="flex items-center justify-between px-3 py-1.5">
      <span className="text-[10px] text-muted-foreground">{resultCountText(total)}</span>
      <div className="flex items-center gap-0.5">
        <Button
          type="button"
          variant="ghost"
          size="sm"
          className="size-6 p-0"
          aria-label="Previous page"
          disabled={page <= 1}
          onClick={() => onPageChange(page - 1)}
        >
          <ChevronLeftIcon className="size-3" />
        </Button>
        {pageWindow(page, totalPages).map((n) => (
          <Button
            key={n}
            type="button"
            variant={n === page ? "default" : "ghost"}
            size="sm"
            className="h-6 min-w-6 p-0 text-[10px]"
            aria-current={n === page ? "page" : undefined}
            onClick={() => onPageChange(n)}
          >
            {n}
          </Button>
        ))}
        <Button
          type="button"
          variant="ghost"
          size="sm"
          className="size-6 p-0"
          aria-label="Next page"
          disabled={page >= totalPages}
          onClick={() => onPageChange(page + 1)}
        >
          <ChevronRightIcon className="size-3" />
        </Button>
      </div>
    </div>
  );
}
