// A select whose choices stand for stored values of any kind: the empty text and
// numbers included, which the kit's select cannot carry as item values itself.
import type { ReactNode } from "react";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "@/ui";

export interface Choice<T> {
  value: T;
  label: ReactNode;
}

interface ChoiceSelectProps<T> {
  id: string;
  choices: readonly Choice<T>[];
  /** The field's value; while it is absent the select shows `fallback`. */
  value: T | null | undefined;
  fallback: T;
  onChange: (value: T) => void;
}

/** A value that matches no choice (set outside this page) shows an empty trigger and is kept. */
export function ChoiceSelect<T>({ id, choices, value, fallback, onChange }: ChoiceSelectProps<T>) {
  const shown = value ?? fallback;
  const index = choices.findIndex((choice) => choice.value === shown);
  return (
    <Select value={index < 0 ? "" : String(index)} onValueChange={(token) => onChange(choices[Number(token)].value)}>
      {/* The kit sizes its trigger under a data attribute, which a plain h-7 would not outrank. */}
      <SelectTrigger id={id} className="h-7 data-[size=default]:h-7 text-xs w-full">
        <SelectValue />
      </SelectTrigger>
      <SelectContent>
        {choices.map((choice, i) => (
          <SelectItem key={i} value={String(i)} className="text-xs">
            {choice.label}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}
