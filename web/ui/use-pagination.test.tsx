// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { usePagination } from "./use-pagination";

describe("usePagination", () => {
  it("starts on page 1 of 1 with 25 rows a page", () => {
    const { result } = renderHook(() => usePagination());
    expect(result.current).toMatchObject({
      page: 1,
      pageSize: 25,
      total: 0,
      totalPages: 1,
      hasNext: false,
      hasPrev: false,
    });
  });

  it.each([
    [0, 1],
    [1, 1],
    [25, 1],
    [26, 2],
    [250, 10],
    [251, 11],
  ])("a total of %i rows gives %i pages", (total, pages) => {
    const { result } = renderHook(() => usePagination());
    act(() => result.current.setTotal(total));
    expect(result.current.totalPages).toBe(pages);
  });

  it("takes a starting page and page size", () => {
    const { result } = renderHook(() => usePagination(3, 10));
    act(() => result.current.setTotal(35));
    expect(result.current).toMatchObject({ page: 3, pageSize: 10, totalPages: 4, hasNext: true, hasPrev: true });
  });

  it("keeps nextPage and prevPage inside the pages, while setPage does not clamp", () => {
    const { result } = renderHook(() => usePagination());
    act(() => result.current.setTotal(26));

    act(() => result.current.prevPage());
    expect(result.current.page).toBe(1);

    act(() => result.current.nextPage());
    expect(result.current).toMatchObject({ page: 2, hasNext: false, hasPrev: true });
    act(() => result.current.nextPage());
    expect(result.current.page).toBe(2);

    act(() => result.current.setPage(7));
    expect(result.current.page).toBe(7);

    act(() => result.current.resetPage());
    expect(result.current.page).toBe(1);
  });

  it("recomputes the page count when the page size changes", () => {
    const { result } = renderHook(() => usePagination());
    act(() => result.current.setTotal(100));
    act(() => result.current.setPageSize(10));
    expect(result.current.totalPages).toBe(10);
  });
});
