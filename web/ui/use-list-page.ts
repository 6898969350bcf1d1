import { useState } from "react";
import type { PagedResult } from "@/data";
import { usePagination, type PaginationState } from "./use-pagination";

/** A list's read hook: its rows for the filter, the page and the search text. */
export type ListRead<F, R> = (
  filter: F,
  page: number,
  pageSize: number,
  search: string | undefined,
) => { data?: PagedResult<R>; isLoading: boolean };

export interface ListPageState<F, R> {
  pagination: PaginationState;
  filter: F;
  setFilter: (filter: F) => void;
  search: string;
  setSearch: (search: string) => void;
  /** The current page's rows; none while the first read is pending. */
  rows: R[];
  /** The first read of the current key has not delivered yet. */
  isLoading: boolean;
}

/**
 * The state of a paged list page: the page, one filter (a status tab, a type, a fixed
 * role), the search text and the pager following the loaded total. Changing the filter
 * or the search goes back to page 1; an empty search reads as no search.
 */
export function useListPage<F, R>(useRows: ListRead<F, R>, initialFilter: NoInfer<F>, pageSize = 25): ListPageState<F, R> {
  const pagination = usePagination(1, pageSize);
  const [filter, storeFilter] = useState(initialFilter);
  const [search, storeSearch] = useState("");
  const { data, isLoading } = useRows(filter, pagination.page, pageSize, search || undefined);
  // The pager follows a loaded result's total; copied during render so it never lags.
  if (data && data.total !== pagination.total) pagination.setTotal(data.total);
  return {
    pagination,
    filter,
    setFilter: (next) => {
      storeFilter(next);
      pagination.setPage(1);
    },
    search,
    setSearch: (next) => {
      storeSearch(next);
      pagination.setPage(1);
    },
    rows: data?.data ?? [],
    isLoading,
  };
}
