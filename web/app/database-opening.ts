// A load of the database begun before the gate that shows its outcome is rendered.
import { getDatabase } from "@/data";

/** The load; `outcome` is set once it has settled, so that a render can read it at once. */
export interface DatabaseOpening {
  promise: Promise<unknown>;
  outcome?: { ok: true } | { ok: false; error: unknown };
}

/**
 * Begins the database's load now. `firstReads`, if given, is started the moment the
 * database is open, and the load counts as settled (the gate draws the frame) once what
 * it returns has settled too, whether it succeeded or not: reads the first screen is
 * drawn with, so that it is not drawn once without them and again with them.
 */
export function openDatabase(firstReads?: () => Promise<unknown>): DatabaseOpening {
  const load = getDatabase();
  const opening: DatabaseOpening = {
    promise: firstReads ? load.then((db) => firstReads().then(() => db, () => db)) : load,
  };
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
