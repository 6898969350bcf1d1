import { useCallback, useState } from "react";

export interface PaginationState {
  page: number;
  setPage: (page: number) => void;
  pageSize: number;
  setPageSize: (pageSize: number) => void;
  total: number;
  setTotal: (total: number) => void;
  totalPages: number;
  resetPage: () => void;
  nextPage: () => void;
  prevPage: () => void;
  hasNext: boolean;
  hasPrev: boolean;
}

/** Never fewer than one page, so an empty list still reads "page 1 of 1". */
export function countPages(total: number, pageSize: number): number {
  return Math.max(1, Math.ceil(total / pageSize));
}

// Paging state of one mounted list page; it is gone when the page unmounts.
export function usePagination(initialPage = 1, initialPageSize = 25): PaginationState {
  const [page, setPage] = useState(initialPage);
  const [pageSize, setPageSize] = useState(initialPageSize);
  const [total, setTotal] = useState(0);

  const totalPages = countPages(total, pageSize);

  const resetPage = useCallback(() => setPage(1), []);
  const nextPage = useCallback(
    () => setPage((current) => Math.min(current + 1, totalPages)),
    [totalPages],
  );
  const prevPage = useCallback(() => setPage((current) => Math.max(current - 1, 1)), []);

  return {
    page,
    setPage,
    pageSize,
    setPageSize,
    total,
    setTotal,
    totalPages,
    resetPage,
    nextPage,
    prevPage,
    hasNext: page < totalPages,
    hasPrev: page > 1,
  };
}
