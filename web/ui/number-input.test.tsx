// @vitest-environment jsdom
// Number fields as the user types into them, under each separator setting: the number
// the form gets, the text kept as typed, and the web view's constraint validation that
// stops the submit of a text that is no number or breaks the field's limits.
import { useState } from "react";
import { useForm } from "react-hook-form";
import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { setNumberSeparators } from "@/data";
import { FormNumberInput } from "./form-number-input";
import { NumberInput } from "./number-input";
import type { NumberConstraints } from "./number-constraints";

afterEach(() => {
  cleanup();
  setNumberSeparators({ thousandSeparator: ",", decimalSeparator: "." });
});

let latest = Number.NaN;
let submitted: number[] = [];

function Harness({ initial = 7, emptyValue, ...constraints }: NumberConstraints & { initial?: number; emptyValue?: number }) {
  const [value, setValue] = useState(initial);
  latest = value;
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        submitted.push(value);
      }}
    >
      <NumberInput aria-label="Amount" value={value} onValueChange={setValue} emptyValue={emptyValue} {...constraints} />
      <button type="submit">Save</button>
      {/* A value set from elsewhere, as a picked product sets a line's price. */}
      <button type="button" onClick={() => setValue(18.5)}>
        Pick
      </button>
    </form>
  );
}

function renderField(props: NumberConstraints & { initial?: number; emptyValue?: number } = {}) {
  submitted = [];
  render(<Harness {...props} />);
  return screen.getByLabelText<HTMLInputElement>("Amount");
}

/** Types the text over the field's own and leaves the field. */
function typeAndLeave(field: HTMLInputElement, text: string) {
  fireEvent.focus(field);
  fireEvent.change(field, { target: { value: text } });
  fireEvent.blur(field);
}

const fieldState = (field: HTMLInputElement) => ({
  text: field.value,
  message: field.validationMessage,
  marked: field.getAttribute("aria-invalid") === "true",
});

const save = () => fireEvent.click(screen.getByText("Save"));

/** [text typed, number the form gets]; null: no number, which counts as 0 (the field's
 *  `emptyValue`) from then on, and the submit is stopped. */
type Typed = [string, number | null];

const TYPING: [string, string, string, Typed[]][] = [
  [",", ".", '"," thousands, "." decimals', [["18.50", 18.5], ["1,234.5", 1234.5], ["18,50", null], ["1,5", null]]],
  [".", ",", '"." thousands, "," decimals', [["18,50", 18.5], ["1.234,5", 1234.5], ["18.50", 18.5], ["1.234.5", null]]],
  [" ", ",", '" " thousands, "," decimals', [["18,50", 18.5], ["18 500,50", 18500.5], ["18.50", 18.5], ["18 50", null], ["18,5x", null]]],
  ["", ",", 'no thousands, "," decimals', [["1234,56", 1234.56], ["12.5", 12.5], ["1 234,56", null]]],
];

describe.each(TYPING)('NumberInput with the separators "%s" and "%s" (%s)', (thousandSeparator, decimalSeparator, _name, cases) => {
  it.each(cases)("%j gives %s", (text, expected) => {
    setNumberSeparators({ thousandSeparator, decimalSeparator });
    const field = renderField({ step: 0.01 });
    typeAndLeave(field, text);
    // Left as typed either way: nothing is rewritten.
    if (expected === null) {
      expect(latest).toBe(0);
      expect(fieldState(field)).toEqual({ text, message: "Enter a number", marked: true });
      save();
      expect(submitted).toEqual([]);
    } else {
      expect(latest).toBe(expected);
      expect(fieldState(field)).toEqual({ text, message: "", marked: false });
      save();
      expect(submitted).toEqual([expected]);
    }
  });
});

describe("NumberInput limits", () => {
  // Under " " and ",", so the limits are written as the user reads numbers.
  it.each([
    ["-1", { min: 0, step: 0.01 }, "Value must be greater than or equal to 0"],
    ["100,5", { min: 0, max: 100, step: 0.5 }, "Value must be less than or equal to 100"],
    ["101", { max: 100.5, step: 0.5 }, "Value must be less than or equal to 100,5"],
    ["12,25", { min: 0, max: 100, step: 0.5 }, "Enter a valid value"],
    ["12,345", { min: 0, step: 0.01 }, "Enter a valid value"],
    // Without a step only whole numbers, as the payment terms.
    ["1,5", { min: -36500, max: 36500 }, "Enter a valid value"],
    ["99 999 999", { min: -36500, max: 36500 }, "Value must be less than or equal to 36500"],
    ["-36 501", { min: -36500, max: 36500 }, "Value must be greater than or equal to -36500"],
    ["12,5", { min: 0, max: 100, step: 0.5 }, ""],
    ["18 500,01", { min: 0, step: 0.01 }, ""],
    ["0,3", { step: 0.1 }, ""],
    ["12 345 678,12", { min: 0, step: 0.01 }, ""],
    // Beyond what can be worked out to the cent: as unreadable as "abc".
    ["123 456 789,12", { min: 0, step: 0.01 }, "Enter a number"],
    ["1e308", { min: 0, step: 0.01 }, "Enter a number"],
    ["-36 500", { min: -36500, max: 36500 }, ""],
  ])("%j within %j: %j", (text, constraints, message) => {
    setNumberSeparators({ thousandSeparator: " ", decimalSeparator: "," });
    const field = renderField(constraints);
    typeAndLeave(field, text);
    expect(fieldState(field)).toEqual({ text, message, marked: message !== "" });
    save();
    expect(submitted.length).toBe(message === "" ? 1 : 0);
  });

  it("lets the submit through once the text is mended", () => {
    setNumberSeparators({ thousandSeparator: " ", decimalSeparator: "," });
    const field = renderField({ min: 0, max: 100, step: 0.5 });
    typeAndLeave(field, "12,25");
    save();
    typeAndLeave(field, "12,5");
    save();
    expect(submitted).toEqual([12.5]);
    expect(fieldState(field).marked).toBe(false);
  });
});

describe("NumberInput, emptied and set from elsewhere", () => {
  it("counts an emptied field as 0 while typing and shows 0 once left", () => {
    const field = renderField({ min: 0 });
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: "" } });
    expect([latest, field.value]).toEqual([0, ""]);
    fireEvent.blur(field);
    expect(fieldState(field)).toEqual({ text: "0", message: "", marked: false });
  });

  it("keeps a form's emptied field empty, as NaN, without a message of its own", () => {
    const field = renderField({ min: 0, emptyValue: Number.NaN });
    typeAndLeave(field, "");
    expect(latest).toBeNaN();
    expect(fieldState(field)).toEqual({ text: "", message: "", marked: false });
  });

  it.each([
    [0, "1,234.5.6"],
    [Number.NaN, "1,234.5.6"],
    [0, "1e308"],
  ])("counts an unreadable text as what an emptied field counts as (%s): %j", (emptyValue, text) => {
    const field = renderField({ step: 0.01, emptyValue });
    typeAndLeave(field, text);
    expect(latest).toBe(emptyValue);
    expect(fieldState(field)).toEqual({ text, message: "Enter a number", marked: true });
  });

  it("shows a number set from elsewhere with the decimal separator, over an unreadable text", () => {
    setNumberSeparators({ thousandSeparator: " ", decimalSeparator: "," });
    const field = renderField({ step: 0.01 });
    typeAndLeave(field, "abc");
    fireEvent.click(screen.getByText("Pick"));
    expect(fieldState(field)).toEqual({ text: "18,5", message: "", marked: false });
  });
});

// As amounts do: a number already on screen is written with new separators the moment the
// settings change them, whether it was drawn from its value or typed, and stays the same number.
describe("NumberInput, when the separators change while it is on screen", () => {
  it.each([
    ["drawn from its value", null, "18.5", "18,5"],
    ["typed and left", "1234.50", "1234.50", "1234,5"],
    ["being typed, still focused", "0.75", "0.75", "0,75"],
  ])("shows a number %s with the new decimal separator", (_name, typed, before, after) => {
    const field = renderField({ initial: 18.5, step: 0.01 });
    if (typed !== null) {
      fireEvent.focus(field);
      fireEvent.change(field, { target: { value: typed } });
      if (_name !== "being typed, still focused") fireEvent.blur(field);
    }
    const number = latest;
    expect(field.value).toBe(before);
    act(() => setNumberSeparators({ thousandSeparator: ".", decimalSeparator: "," }));
    expect(fieldState(field)).toEqual({ text: after, message: "", marked: false });
    expect(latest).toBe(number);
    act(() => setNumberSeparators({ thousandSeparator: ",", decimalSeparator: "." }));
    expect(field.value).toBe(String(number));
  });

  it("keeps a form's number and saves it unchanged", async () => {
    const saved: { price: number }[] = [];
    function PriceForm() {
      const { control, handleSubmit } = useForm({ defaultValues: { price: 0 } });
      return (
        <form onSubmit={handleSubmit((v) => void saved.push(v))}>
          <FormNumberInput aria-label="Price" control={control} name="price" min={0} step={0.01} />
          <button type="submit">Save</button>
        </form>
      );
    }
    render(<PriceForm />);
    const field = screen.getByLabelText<HTMLInputElement>("Price");
    typeAndLeave(field, "18.25");
    act(() => setNumberSeparators({ thousandSeparator: " ", decimalSeparator: "," }));
    expect(field.value).toBe("18,25");
    save();
    await waitFor(() => expect(saved).toEqual([{ price: 18.25 }]));
  });
});

describe("FormNumberInput", () => {
  let submits = 0;
  let values: { price: number }[] = [];

  function PriceForm() {
    const { control, handleSubmit } = useForm({ defaultValues: { price: 0 } });
    const onSubmit = handleSubmit((v) => void values.push(v));
    return (
      <form
        onSubmit={(event) => {
          submits += 1;
          return onSubmit(event);
        }}
      >
        <FormNumberInput aria-label="Price" control={control} name="price" min={0} step={0.01} />
        <button type="submit">Save</button>
      </form>
    );
  }

  it.each([
    ["18,50", [{ price: 18.5 }]],
    ["18 500,5", [{ price: 18500.5 }]],
    // The emptied field reaches the save as NaN, which the database refuses.
    ["", [{ price: Number.NaN }]],
    ["18,5x", []],
    ["-1", []],
  ])("hands the form's save %j as %j", async (text, expected) => {
    setNumberSeparators({ thousandSeparator: " ", decimalSeparator: "," });
    submits = 0;
    values = [];
    render(<PriceForm />);
    const field = screen.getByLabelText<HTMLInputElement>("Price");
    expect(field.value).toBe("0");
    typeAndLeave(field, text);
    save();
    // The web view stops an invalid form before its submit event; handleSubmit calls the save later.
    expect(submits).toBe(expected.length);
    await waitFor(() => expect(values).toEqual(expected));
    expect(field.value).toBe(text);
  });
});
