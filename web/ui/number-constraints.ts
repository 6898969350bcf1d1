// The minimum, maximum and step of a number field, checked as the web view checks its own
// number inputs, since a field that takes a decimal comma has to be a text input.

export interface NumberConstraints {
  min?: number;
  max?: number;
  /** Allowed steps from the minimum (or from 0 without one); "any" allows every value. Default 1. */
  step?: number | "any";
}

// The web view's own wording for its number inputs.
export const NOT_A_NUMBER_MESSAGE = "Enter a number";
export const STEP_MISMATCH_MESSAGE = "Enter a valid value";
export const tooLowMessage = (min: string) => `Value must be greater than or equal to ${min}`;
export const tooHighMessage = (max: string) => `Value must be less than or equal to ${max}`;

// Steps are decimal (0.01) and values come from decimal texts, so the count of steps is
// only close to a whole number: a small part of a step is let pass, as the web view does,
// and more for large counts, whose own rounding error grows with them.
const stepTolerance = (steps: number) => Math.max(1e-7, Math.abs(steps) * 1e-12);

/**
 * Why the value breaks a constraint, or "" when it keeps them all. `show` writes a limit
 * as the field would. NaN (an emptied field) breaks none: what it means is the form's concern.
 */
export function constraintMessage(value: number, { min, max, step = 1 }: NumberConstraints, show: (limit: number) => string): string {
  if (Number.isNaN(value)) return "";
  if (min !== undefined && value < min) return tooLowMessage(show(min));
  if (max !== undefined && value > max) return tooHighMessage(show(max));
  if (step !== "any" && step > 0) {
    const steps = (value - (min ?? 0)) / step;
    if (Math.abs(steps - Math.round(steps)) > stepTolerance(steps)) return STEP_MISMATCH_MESSAGE;
  }
  return "";
}
