// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { PagedResult } from "@/data";
import { useListPage, type ListRead } from "./use-list-page";

type Filter = "all" | "open";

/** A read that answers every call with `total` rows in all and remembers what it was asked. */
function fakeRead(total: number) {
  const calls: Parameters<ListRead<Filter, string>>[] = [];
  const read = vi.fn<ListRead<Filter, string>>((...args) => {
    calls.push(args);
    const data: PagedResult<string> = { data: [`row of page ${args[1]}`], total };
    return { data, isLoading: false };
  });
  return { read, calls, last: () => calls[calls.length - 1] };
}

describe("useListPage", () => {
  it("reads the first page with no search, and the pager follows the loaded total", () => {
    const { read, last } = fakeRead(60);
    const { result } = renderHook(() => useListPage(read, "all"));
    expect(last()).toEqual(["all", 1, 25, undefined]);
    expect(result.current.pagination).toMatchObject({ total: 60, totalPages: 3 });
    expect(result.current.rows).toEqual(["row of page 1"]);
  });

  it.each([
    ["the filter", (list: ReturnType<typeof useListPage<Filter, string>>) => list.setFilter("open"), ["open", 1, 25, undefined]],
    ["the search", (list: ReturnType<typeof useListPage<Filter, string>>) => list.setSearch("acme"), ["all", 1, 25, "acme"]],
  ] as const)("a change of %s goes back to page 1", (_, change, expected) => {
    const { read, last } = fakeRead(60);
    const { result } = renderHook(() => useListPage(read, "all"));
    act(() => result.current.pagination.setPage(3));
    expect(last()).toEqual(["all", 3, 25, undefined]);
    act(() => change(result.current));
    expect(last()).toEqual(expected);
  });

  it("reads an emptied search as no search", () => {
    const { read, last } = fakeRead(1);
    const { result } = renderHook(() => useListPage(read, "all", 10));
    act(() => result.current.setSearch("a"));
    act(() => result.current.setSearch(""));
    expect(last()).toEqual(["all", 1, 10, undefined]);
  });
});
