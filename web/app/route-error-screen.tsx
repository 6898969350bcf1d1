import { Component, type ErrorInfo, type ReactNode } from "react";
import { isRouteErrorResponse, useLocation, useRouteError } from "react-router";

function describeError(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (isRouteErrorResponse(error)) return `${error.status} ${error.statusText}`;
  return String(error);
}

/** The whole-window screen shown in place of the frame when something cannot be drawn. */
export function ErrorScreen({ title, detail, children }: { title: string; detail: string; children?: ReactNode }) {
  return (
    // Its own scroll box: the window itself never scrolls, and a long detail stays readable.
    <div role="alert" className="h-full overflow-y-auto bg-background">
      <div className="flex min-h-full flex-col items-center justify-center gap-2 p-6 text-center">
        <h1 className="font-display text-lg font-semibold text-foreground">{title}</h1>
        <p className="max-w-xl break-words text-sm text-muted-foreground">{detail}</p>
        {children}
      </div>
    </div>
  );
}

/** Fills the whole window when a path matches no route or a page fails while rendering. */
export function RouteErrorScreen() {
  const error = useRouteError();
  const { pathname } = useLocation();
  if (isRouteErrorResponse(error) && error.status === 404) {
    return <ErrorScreen title="Page not found" detail={`There is no page at ${pathname}.`} />;
  }
  console.error(error);
  return <ErrorScreen title="Something went wrong" detail={describeError(error)} />;
}

/** Last resort outside the router (appearance, toaster): a message instead of a blank window. */
export class RootErrorBoundary extends Component<{ children: ReactNode }, { error: unknown }> {
  state = { error: undefined as unknown };

  static getDerivedStateFromError(error: unknown) {
    return { error };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error(error, info.componentStack);
  }

  render() {
    if (this.state.error === undefined) return this.props.children;
    return <ErrorScreen title="Something went wrong" detail={describeError(this.state.error)} />;
  }
}
