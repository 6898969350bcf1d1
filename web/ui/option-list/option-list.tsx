import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { useVirtualizer } from "@tanstack/react-virtual";
import { CheckIcon } from "lucide-react";
import { cn } from "../cn";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../command";
import { createMatchRanker } from "./match-ranking";
import { workInSlices } from "./work-in-slices";

export interface OptionListProps<T extends { id: string }> {
  options: readonly T[];
  /** The chosen option's id: its entry shows the check mark, and the clearing entry is offered. */
  value: string | null;
  /** The chosen option, or null for the clearing entry. */
  onChoose: (option: T | null) => void;
  /** The text the search box matches an option by. */
  searchText: (option: T) => string;
  renderOption: (option: T) => ReactNode;
  searchPlaceholder: string;
  emptyText: string;
  clearText: string;
}

interface Entry<T> {
  key: string;
  option: T | null;
}

const CLEAR_KEY = "option-list-clear";
// The group's padding above the first entry (p-1).
const LIST_PADDING = 4;
// Entries are measured once drawn; until then a two-line entry's height.
const ESTIMATED_HEIGHT = 48;
const OVERSCAN = 6;

/**
 * A search box over a list of options that draws only the entries in view, so that
 * thousands of options open and filter as fast as a few. The command list supplies the
 * look and the pointer; the filtering (its own fuzzy score, `createMatchRanker`) and
 * the keyboard are done here, over the whole list rather than over the entries drawn.
 */
export function OptionList<T extends { id: string }>({
  options,
  value,
  onChoose,
  searchText,
  renderOption,
  searchPlaceholder,
  emptyText,
  clearText,
}: OptionListProps<T>) {
  const [search, setSearch] = useState("");
  const [activeKey, setActiveKey] = useState("");
  const listRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);

  // The clearing entry is matched by its own text like any other; the command list
  // matched the texts trimmed, and so does this.
  const entries = useMemo<Entry<T>[]>(() => {
    const list: Entry<T>[] = options.map((option) => ({ key: option.id, option }));
    return value ? [{ key: CLEAR_KEY, option: null }, ...list] : list;
  }, [options, value]);
  // searchText is a new function on every render of the caller; what it reads is the option.
  const texts = useMemo(
    () => entries.map((e) => (e.option ? searchText(e.option) : clearText).trim()),
    [entries, clearText],
  );
  const rank = useMemo(() => createMatchRanker(texts), [texts]);
  // A long list's likely first keys are ranked while it waits for one.
  useEffect(() => workInSlices((deadline) => rank.prepare(deadline)), [rank]);
  // The entries shown, as positions in `entries`: a search matching thousands makes no copy.
  const shownAt = useMemo(() => rank(search), [rank, search]);
  const shown = useMemo(
    () => ({ length: shownAt.length, at: (row: number) => entries[shownAt[row]] }),
    [shownAt, entries],
  );

  // The first entry is active until the keyboard or the pointer moves, and again after
  // every change of the search.
  const found = activeKey ? shownAt.findIndex((i) => entries[i].key === activeKey) : -1;
  const active = found >= 0 ? found : shown.length ? 0 : -1;

  const virtualizer = useVirtualizer({
    count: shown.length,
    getScrollElement: () => listRef.current,
    estimateSize: () => ESTIMATED_HEIGHT,
    // Stable while the list is: the virtualizer lays every entry out again when it changes.
    getItemKey: useCallback((row: number) => shown.at(row).key, [shown]),
    overscan: OVERSCAN,
    scrollMargin: LIST_PADDING,
    // The list's most (max-h-[300px]), so that the first drawing already fills it.
    initialRect: { width: 0, height: 300 },
  });

  const choose = (entry: Entry<T> | undefined) => entry && onChoose(entry.option);

  const moveTo = (index: number) => {
    if (!shown.length) return;
    const to = Math.max(0, Math.min(shown.length - 1, index));
    setActiveKey(shown.at(to).key);
    virtualizer.scrollToIndex(to, { align: "auto" });
  };

  // The command list's keys (its Ctrl bindings too), over every entry and not only those
  // drawn; handled before the list, which then leaves them alone.
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.nativeEvent.isComposing || event.keyCode === 229) return;
    const last = shown.length - 1;
    const ctrl = event.ctrlKey;
    switch (event.key) {
      case "ArrowDown":
        moveTo(event.metaKey ? last : active + 1);
        break;
      case "ArrowUp":
        moveTo(event.metaKey ? 0 : active - 1);
        break;
      case "n":
      case "j":
        if (!ctrl) return;
        moveTo(active + 1);
        break;
      case "p":
      case "k":
        if (!ctrl) return;
        moveTo(active - 1);
        break;
      case "Home":
        moveTo(0);
        break;
      case "End":
        moveTo(last);
        break;
      case "Enter":
        choose(active >= 0 ? shown.at(active) : undefined);
        break;
      default:
        return;
    }
    event.preventDefault();
  };

  const changeSearch = (text: string) => {
    setSearch(text);
    setActiveKey("");
    virtualizer.scrollToOffset(0);
  };

  // The input and the list name the active entry for assistive technology; the command
  // list would name the one it last made active itself.
  const activeValue = active >= 0 ? shown.at(active).key : undefined;
  useLayoutEffect(() => {
    const drawnItems = listRef.current ? [...listRef.current.querySelectorAll("[cmdk-item]")] : [];
    const item = activeValue ? drawnItems.find((element) => element.getAttribute("data-value") === activeValue) : undefined;
    for (const element of [inputRef.current, listRef.current]) {
      if (!element) continue;
      if (item?.id) element.setAttribute("aria-activedescendant", item.id);
      else element.removeAttribute("aria-activedescendant");
    }
  });

  const drawn = virtualizer.getVirtualItems();
  return (
    <Command shouldFilter={false} value={activeValue ?? ""} onValueChange={setActiveKey} onKeyDown={onKeyDown}>
      <CommandInput ref={inputRef} placeholder={searchPlaceholder} value={search} onValueChange={changeSearch} />
      <CommandList ref={listRef}>
        <CommandEmpty>{emptyText}</CommandEmpty>
        <CommandGroup>
          <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
            <div
              className="absolute top-0 left-0 w-full"
              style={{ transform: `translateY(${(drawn[0]?.start ?? LIST_PADDING) - LIST_PADDING}px)` }}
            >
              {drawn.map((row) => {
                const entry = shown.at(row.index);
                // Keyed by the row, so that a search changes the entries drawn rather than
                // replacing them; a new ref each time makes the list measure the entry again.
                return (
                  <CommandItem
                    key={row.index}
                    value={entry.key}
                    data-index={row.index}
                    ref={(element: HTMLDivElement | null) => virtualizer.measureElement(element)}
                    onSelect={() => choose(entry)}
                    className={entry.option ? undefined : "text-muted-foreground"}
                  >
                    {entry.option ? (
                      <>
                        <CheckIcon className={cn("size-4", entry.option.id === value ? "opacity-100" : "opacity-0")} />
                        <div className="flex min-w-0 flex-col">{renderOption(entry.option)}</div>
                      </>
                    ) : (
                      clearText
                    )}
                  </CommandItem>
                );
              })}
            </div>
          </div>
        </CommandGroup>
      </CommandList>
    </Command>
  );
}
