// A load of the database begun before the gate that shows its outcome is rendered.
import { getDatabase } from "@/data";

/** The load; `outcome` is set once it has settled, so that a render can read it at once. */
export interface DatabaseOpening {
  promise: Promise<unknown>;
  outcome?: { ok: true } | { ok: false; error: unknown };
}

/** Begins the database's load now. */
export function openDatabase(): DatabaseOpening {
  const opening: DatabaseOpening = { promise: getDatabase() };
  opening.promise.then(
    () => {
      opening.outcome = { ok: true };
    },
    (error: unknown) => {
      opening.outcome = { ok: false, error };
    },
  );
  return opening;
}
