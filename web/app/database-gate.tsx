import { useEffect, useState, useSyncExternalStore, type ReactNode } from "react";
import { describeLoadFailure, getDatabase, readIndexProgress, subscribeReadIndexProgress } from "@/data";
import { Button } from "@/ui";
import { loadFaultOf } from "./database-faults";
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
  if (state.status === "loading") return <OpeningNotice />;
  const { reason, path } = describeLoadFailure(state.error);
  const fault = loadFaultOf(reason);
  return (
    <ErrorScreen title="The database could not be opened" detail={fault.what}>
      <p data-reason className="max-w-xl break-words font-mono text-xs text-muted-foreground">
        {reason}
      </p>
      {path && (
        <p className="max-w-xl break-all text-sm text-muted-foreground">
          Database file: <span className="font-mono text-foreground">{path}</span>
        </p>
      )}
      <p className="max-w-xl text-sm text-muted-foreground">{fault.advice}</p>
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

/**
 * What the window shows while the book opens: nothing for the moment a load takes, and
 * a line saying so while the indexes for fast reads are built (seconds on a large book).
 */
function OpeningNotice() {
  const progress = useSyncExternalStore(subscribeReadIndexProgress, readIndexProgress);
  if (!progress) return null;
  const step = Math.min(progress.done + 1, progress.total);
  return (
    <div className="flex h-full items-center justify-center bg-background p-6">
      <p role="status" className="text-sm text-muted-foreground">
        Preparing the book for fast reads… ({step} of {progress.total})
      </p>
    </div>
  );
}
