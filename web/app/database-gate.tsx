import { useEffect, useState, type ReactNode } from "react";
import { describeLoadFailure, getDatabase } from "@/data";
import { Button } from "@/ui";
import type { DatabaseOpening } from "./database-opening";
import { ErrorScreen } from "./route-error-screen";

type GateState = { status: "loading" } | { status: "ready" } | { status: "failed"; error: unknown };

function stateOf(opening: DatabaseOpening | undefined): GateState {
  if (!opening?.outcome) return { status: "loading" };
  return opening.outcome.ok ? { status: "ready" } : { status: "failed", error: opening.outcome.error };
}

/**
 * Opens the database before any page is drawn. A database that cannot be opened gets a
 * screen of its own with the reason and the file, so that no page ever shows an empty
 * book in its place, and nothing that could write is offered. The first attempt is the
 * load `opening` began, if any: already settled, the first render shows its outcome.
 */
export function DatabaseGate({ opening, children }: { opening?: DatabaseOpening; children: ReactNode }) {
  const [state, setState] = useState<GateState>(() => stateOf(opening));
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let live = true;
    const load = attempt === 0 && opening ? opening.promise : getDatabase();
    load.then(
      // Unchanged when the first render already showed the outcome.
      () => live && setState((now) => (now.status === "ready" ? now : { status: "ready" })),
      (error: unknown) => live && setState((now) => (now.status === "failed" ? now : { status: "failed", error })),
    );
    return () => {
      live = false;
    };
  }, [attempt, opening]);

  if (state.status === "ready") return children;
  if (state.status === "loading") return null;
  const { reason, path } = describeLoadFailure(state.error);
  return (
    <ErrorScreen title="The database could not be opened" detail={reason}>
      {path && (
        <p className="max-w-xl break-all text-sm text-muted-foreground">
          Database file: <span className="font-mono text-foreground">{path}</span>
        </p>
      )}
      <p className="max-w-xl text-sm text-muted-foreground">
        Check that the file and its folder can be read and written, then try again.
      </p>
      <Button
        variant="outline"
        className="mt-2"
        onClick={() => {
          setState({ status: "loading" });
          setAttempt((n) => n + 1);
        }}
      >
        Try again
      </Button>
    </ErrorScreen>
  );
}
