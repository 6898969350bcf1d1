import { useState, type ChangeEvent, type ComponentProps, type FocusEvent } from "react";
import { Input } from "./input";

type NumberInputProps = Omit<ComponentProps<"input">, "type" | "value" | "defaultValue" | "onChange"> & {
  value: number;
  /** Called with every number the text parses to; an emptied field gives 0. */
  onValueChange: (value: number) => void;
};

/** The text being typed and the number it last stood for. */
interface Draft {
  text: string;
  value: number;
}

/**
 * A number input that never rewrites what is being typed. Half-typed texts (".", "-",
 * "1e", a decimal comma) read as "" with `badInput` set: the number keeps its last value
 * and the text stays on screen. Only on blur does an empty or unreadable field fall back
 * to 0, visibly. The web view's own min/max/step checks still apply on submit.
 */
export function NumberInput({ value, onValueChange, onBlur, ...props }: NumberInputProps) {
  const [draft, setDraft] = useState<Draft | null>(null);
  // A value set from elsewhere (a picked product, a loaded document) replaces the draft.
  const text = draft && Object.is(draft.value, value) ? draft.text : String(value);

  const change = (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.target;
    let next = value;
    if (input.value !== "") {
      // A number input only reports texts that are valid numbers ("12.5", "1e3", "-3").
      const parsed = Number(input.value);
      if (Number.isFinite(parsed)) next = parsed;
    } else if (!input.validity.badInput) {
      next = 0;
    }
    setDraft({ text: input.value, value: next });
    if (!Object.is(next, value)) onValueChange(next);
  };

  const blur = (event: FocusEvent<HTMLInputElement>) => {
    if (event.target.value === "") {
      // Empty or unreadable: show 0 and count it as 0, rather than a stale number.
      setDraft(null);
      if (!Object.is(value, 0)) onValueChange(0);
    }
    onBlur?.(event);
  };

  return <Input {...props} type="number" value={text} onChange={change} onBlur={blur} />;
}
