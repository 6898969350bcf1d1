import { OptionPicker } from "@/ui";
import { useContactOptions, type ContactOption } from "./picker-options";

interface ContactPickerProps {
  value: string | null;
  /** The chosen contact's id, or null for "Clear selection". */
  onChange: (contactId: string | null) => void;
  role?: string;
  placeholder?: string;
  id?: string;
}

export function ContactPicker({ value, onChange, role, placeholder = "Select contact…", id }: ContactPickerProps) {
  const options = useContactOptions(role).data ?? [];
  return (
    <OptionPicker<ContactOption>
      options={options}
      value={value}
      onChoose={(option) => onChange(option ? option.id : null)}
      placeholder={placeholder}
      selectedText={(option) => option.display_name}
      searchText={(option) => [option.display_name, option.company_name, option.email].join(" ")}
      renderOption={(option) => (
        <>
          <span className="truncate">{option.display_name}</span>
          {option.email && <span className="truncate text-xs text-muted-foreground">{option.email}</span>}
        </>
      )}
      searchPlaceholder="Search…"
      emptyText="No contacts found."
      clearText="Clear selection"
      name="contact"
      listLabel="Choose a contact"
      id={id}
      triggerVariant="outline"
      triggerClassName="h-8 w-full justify-between font-normal"
      chevronClassName="size-4 opacity-50"
      contentClassName="w-80 p-0"
    />
  );
}
