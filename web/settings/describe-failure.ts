/** The toast's text and description: an error's message and the first lines of its stack, else the value as text. */
export function describeFailure(failure: unknown): { message: string; description: string } {
  if (failure instanceof Error) {
    return { message: failure.message, description: (failure.stack ?? "").split("\n").slice(0, 3).join("\n") };
  }
  return { message: String(failure), description: "" };
}
