import { useController, type Control, type FieldPath, type FieldValues } from "react-hook-form";
import { NumberInput, type NumberInputProps } from "./number-input";

type FormNumberInputProps<T extends FieldValues> = Omit<NumberInputProps, "value" | "onValueChange" | "emptyValue" | "name"> & {
  control: Control<T>;
  name: FieldPath<T>;
};

/**
 * A `NumberInput` bound to a number of a form. An emptied field holds NaN, as the web
 * view's own number input did: the database refuses it, so the save fails and keeps the form.
 */
export function FormNumberInput<T extends FieldValues>({ control, name, onBlur, ...props }: FormNumberInputProps<T>) {
  const { field } = useController({ control, name });
  return (
    <NumberInput
      {...props}
      ref={field.ref}
      name={field.name}
      disabled={field.disabled ?? props.disabled}
      value={field.value as number}
      emptyValue={Number.NaN}
      onValueChange={field.onChange}
      onBlur={(event) => {
        field.onBlur();
        onBlur?.(event);
      }}
    />
  );
}
