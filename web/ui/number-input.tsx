import {
  useCallback,
  useLayoutEffect,
  useRef,
  useState,
  useSyncExternalStore,
  type ChangeEvent,
  type ComponentProps,
  type FocusEvent,
} from "react";
import {
  formatNumberText,
  getNumberSeparators,
  parseNumberText,
  shownNumberSeparators,
  subscribeNumberSeparators,
  type NumberSeparators,
} from "@/data";
import { Input } from "./input";
import { NOT_A_NUMBER_MESSAGE, constraintMessage, type NumberConstraints } from "./number-constraints";

export type NumberInputProps = Omit<
  ComponentProps<"input">,
  "type" | "value" | "defaultValue" | "onChange" | "min" | "max" | "step"
> &
  NumberConstraints & {
    value: number;
    /** Called with every number the text reads as; an emptied field gives `emptyValue`. */
    onValueChange: (value: number) => void;
    /**
     * What an emptied or unreadable field stands for: 0 by default, an emptied one shown as
     * 0 once the field is left; a form passes NaN, which stays empty and which the database
     * then refuses on save.
     */
    emptyValue?: number;
    /**
     * The figures worked out from this value (a line's amount, a document's total) cannot
     * be worked out to the cent: the field is marked as one that holds no number, and
     * whoever works them out counts it as nothing.
     */
    refused?: boolean;
  };

/** The text being typed, the number it last stood for and the separators it was typed with. */
interface Draft {
  text: string;
  value: number;
  separators: Readonly<NumberSeparators> | null;
}

/**
 * A number field that takes a number written as the program shows amounts (the settings'
 * decimal separator, grouped by their thousand separator or not) or plainly with a point,
 * and never rewrites what is being typed. A text that is no number, or one beyond what
 * can be worked out to the cent (`parseNumberText`), counts as `emptyValue` from the
 * moment it is typed, stays on screen and is marked invalid; a number outside `min`,
 * `max` or `step` is marked too.
 * The web view then refuses to submit the form, with the field's message, as it does for
 * its own inputs. (Its number input cannot be used: it reads "18,50" as nothing.)
 */
export function NumberInput({
  value,
  onValueChange,
  emptyValue = 0,
  refused = false,
  min,
  max,
  step,
  onBlur,
  ref,
  "aria-invalid": ariaInvalid,
  ...props
}: NumberInputProps) {
  const [draft, setDraft] = useState<Draft | null>(null);
  // Drawn again when the settings change the separators, as amounts are.
  const shown = useSyncExternalStore(subscribeNumberSeparators, shownNumberSeparators);
  const separators = getNumberSeparators();
  // A value set from elsewhere (a picked product, a loaded document) replaces the draft;
  // so do new separators: the same number, written with them.
  const text =
    draft && Object.is(draft.value, value) && draft.separators === shown ? draft.text : formatNumberText(value, separators);

  let message = "";
  if (text.trim() !== "") {
    const typed = parseNumberText(text, separators);
    message =
      typed === null || refused
        ? NOT_A_NUMBER_MESSAGE
        : constraintMessage(typed, { min, max, step }, (limit) => formatNumberText(limit, separators));
  }

  const element = useRef<HTMLInputElement | null>(null);
  useLayoutEffect(() => {
    element.current?.setCustomValidity(message);
  }, [message]);
  const setRef = useCallback(
    (node: HTMLInputElement | null) => {
      element.current = node;
      if (typeof ref === "function") ref(node);
      else if (ref) ref.current = node;
    },
    [ref],
  );

  const change = (event: ChangeEvent<HTMLInputElement>) => {
    const typed = event.target.value;
    const next = typed.trim() === "" ? emptyValue : (parseNumberText(typed, getNumberSeparators()) ?? emptyValue);
    setDraft({ text: typed, value: next, separators: shownNumberSeparators() });
    if (!Object.is(next, value)) onValueChange(next);
  };

  const blur = (event: FocusEvent<HTMLInputElement>) => {
    if (event.target.value.trim() === "") {
      // Emptied: show what it counts as (0, or nothing for NaN) rather than a stale number.
      setDraft(null);
      if (!Object.is(value, emptyValue)) onValueChange(emptyValue);
    }
    onBlur?.(event);
  };

  return (
    <Input
      {...props}
      ref={setRef}
      type="text"
      inputMode="decimal"
      value={text}
      aria-invalid={ariaInvalid ?? (message !== "" || undefined)}
      onChange={change}
      onBlur={blur}
    />
  );
}
