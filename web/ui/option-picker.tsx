import { useState, type ReactNode } from "react";
import { ChevronsUpDownIcon } from "lucide-react";
import { Button, type ButtonProps } from "./button";
import { cn } from "./cn";
import { OptionList } from "./option-list/option-list";
import { Popover, PopoverContent, PopoverTrigger } from "./popover";

export interface OptionPickerProps<T extends { id: string }> {
  options: readonly T[];
  /** The chosen option's id. */
  value: string | null;
  /** The chosen option, or null for the clearing entry; the list closes after. */
  onChoose: (option: T | null) => void;
  placeholder: string;
  /** The trigger's text for the chosen option. */
  selectedText: (option: T) => string;
  /** The text the search box matches an option by. */
  searchText: (option: T) => string;
  /** What an entry shows beside its check mark. */
  renderOption: (option: T) => ReactNode;
  searchPlaceholder: string;
  emptyText: string;
  /** The entry that clears the choice, offered while something is chosen. */
  clearText: string;
  /** Its `data-picker` name, by which the page and its tests find the trigger. */
  name: string;
  id?: string;
  /** The trigger's name where no `<label>` names it (a picker in a row of a table). */
  triggerLabel?: string;
  /** The name of the pop-up that holds the list. */
  listLabel: string;
  triggerVariant: ButtonProps["variant"];
  triggerSize?: ButtonProps["size"];
  triggerClassName: string;
  chevronClassName: string;
  contentClassName: string;
}

/** A button that opens a searchable list of options and shows the chosen one. */
export function OptionPicker<T extends { id: string }>({
  options,
  value,
  onChoose,
  placeholder,
  selectedText,
  searchText,
  renderOption,
  searchPlaceholder,
  emptyText,
  clearText,
  name,
  id,
  triggerLabel,
  listLabel,
  triggerVariant,
  triggerSize,
  triggerClassName,
  chevronClassName,
  contentClassName,
}: OptionPickerProps<T>) {
  const [open, setOpen] = useState(false);
  const selected = value ? options.find((o) => o.id === value) : undefined;

  const choose = (option: T | null) => {
    onChoose(option);
    setOpen(false);
  };

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button
          id={id}
          type="button"
          variant={triggerVariant}
          size={triggerSize}
          role="combobox"
          aria-expanded={open}
          aria-label={triggerLabel}
          data-picker={name}
          className={triggerClassName}
        >
          <span className={cn("truncate", !selected && "text-muted-foreground")}>
            {selected ? selectedText(selected) : placeholder}
          </span>
          <ChevronsUpDownIcon className={chevronClassName} />
        </Button>
      </PopoverTrigger>
      <PopoverContent className={contentClassName} align="start" aria-label={listLabel}>
        <OptionList
          options={options}
          value={value}
          onChoose={choose}
          searchText={searchText}
          renderOption={renderOption}
          searchPlaceholder={searchPlaceholder}
          emptyText={emptyText}
          clearText={clearText}
        />
      </PopoverContent>
    </Popover>
  );
}
