import { useState } from "react";
import { CheckIcon, ChevronsUpDownIcon } from "lucide-react";
import {
  Button,
  Command,
  CommandEmpty,
  CommandGroup,
  CommandInput,
  CommandItem,
  CommandList,
  Popover,
  PopoverContent,
  PopoverTrigger,
  cn,
} from "@/ui";
import { useContactOptions } from "./pickerOptions";

interface ContactPickerProps {
  value: string | null;
  /** The chosen contact's id, or null for "Clear selection". */
  onChange: (contactId: string | null) => void;
  role?: string;
  placeholder?: string;
  id?: string;
}

export function ContactPicker({ value, onChange, role, placeholder = "Select contact…", id }: ContactPickerProps) {
  const [open, setOpen] = useState(false);
  const options = useContactOptions(role).data ?? [];
  const selected = value ? options.find((o) => o.id === value) : undefined;

  const choose = (contactId: string | null) => {
    onChange(contactId);
    setOpen(false);
  };

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button
          id={id}
          type="button"
          variant="outline"
          role="combobox"
          aria-expanded={open}
          data-picker="contact"
          className="h-8 w-full justify-between font-normal"
        >
          <span className={cn("truncate", !selected && "text-muted-foreground")}>
            {selected ? selected.display_name : placeholder}
          </span>
          <ChevronsUpDownIcon className="size-4 opacity-50" />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="w-80 p-0" align="start">
        <Command>
          <CommandInput placeholder="Search…" />
          <CommandList>
            <CommandEmpty>No contacts found.</CommandEmpty>
            <CommandGroup>
              {value && (
                <CommandItem value="Clear selection" onSelect={() => choose(null)} className="text-muted-foreground">
                  Clear selection
                </CommandItem>
              )}
              {options.map((option) => (
                <CommandItem
                  key={option.id}
                  value={[option.display_name, option.company_name, option.email].join(" ")}
                  onSelect={() => choose(option.id)}
                >
                  <CheckIcon className={cn("size-4", option.id === value ? "opacity-100" : "opacity-0")} />
                  <div className="flex min-w-0 flex-col">
                    <span className="truncate">{option.display_name}</span>
                    {option.email && <span className="truncate text-xs text-muted-foreground">{option.email}</span>}
                  </div>
                </CommandItem>
              ))}
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
