// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Pagination } from "./pagination";

afterEach(cleanup);

function renderPager(page: number, totalPages: number, total: number) {
  const onPageChange = vi.fn();
  const view = render(
    <Pagination page={page} totalPages={totalPages} total={total} onPageChange={onPageChange} />,
  );
  const pageButtons = () =>
    screen.queryAllByRole("button").filter((b) => /^\d+$/.test(b.textContent ?? ""));
  return { ...view, onPageChange, pageButtons };
}

describe("Pagination", () => {
  it.each([
    [1, 1, 0],
    [1, 1, 25],
    [1, 0, 0],
  ])("renders nothing on page %i of %i (%i rows)", (page, totalPages, total) => {
    const { container } = renderPager(page, totalPages, total);
    expect(container.innerHTML).toBe("");
  });

  it.each([
    // page, totalPages, shown page numbers
    [1, 2, [1, 2]],
    [2, 2, [1, 2]],
    [1, 10, [1, 2, 3]],
    [2, 10, [1, 2, 3, 4]],
    [5, 10, [3, 4, 5, 6, 7]],
    [9, 10, [7, 8, 9, 10]],
    [10, 10, [8, 9, 10]],
  ])("on page %i of %i shows the buttons %j", (page, totalPages, shown) => {
    const { pageButtons } = renderPager(page, totalPages, totalPages * 25);
    const buttons = pageButtons();
    expect(buttons.map((b) => Number(b.textContent))).toEqual(shown);
    for (const b of buttons) {
      expect(b.getAttribute("data-variant")).toBe(Number(b.textContent) === page ? "default" : "ghost");
    }
  });

  it.each([
    [26, "26 results"],
    [1, "1 result"],
    [1000, "1000 results"],
  ])("counts %i rows as %j", (total, text) => {
    renderPager(1, 2, total);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it.each([
    // page, totalPages, previous disabled, next disabled
    [1, 2, true, false],
    [2, 2, false, true],
    [5, 10, false, false],
  ])("on page %i of %i: previous disabled %s, next disabled %s", (page, totalPages, prevOff, nextOff) => {
    renderPager(page, totalPages, totalPages * 25);
    expect((screen.getByLabelText("Previous page") as HTMLButtonElement).disabled).toBe(prevOff);
    expect((screen.getByLabelText("Next page") as HTMLButtonElement).disabled).toBe(nextOff);
  });

  it("reports the chosen page, the current one included", () => {
    const { onPageChange } = renderPager(5, 10, 250);
    fireEvent.click(screen.getByLabelText("Previous page"));
    fireEvent.click(screen.getByLabelText("Next page"));
    fireEvent.click(screen.getByRole("button", { name: "7" }));
    fireEvent.click(screen.getByRole("button", { name: "5" }));
    expect(onPageChange.mock.calls).toEqual([[4], [6], [7], [5]]);
  });

  it("uses plain buttons, so a pager inside a form never submits it", () => {
    renderPager(1, 3, 60);
    for (const b of screen.getAllByRole("button")) expect(b.getAttribute("type")).toBe("button");
  });
});
