// Renders pages under their routes in a memory router, with one catch-all route that
// shows where a click or a save navigated to (`whereShown()`).
import type { ReactElement } from "react";
import { render, screen } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { testQueryClient, withQueryClient } from "./fixtures";

function Where() {
  return <div data-testid="where">{useLocation().pathname}</div>;
}

/** The pages at their route patterns, opened at `path`, on a fresh query client. */
export function renderRoutes(path: string, routes: [pattern: string, page: ReactElement][]) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        {routes.map(([pattern, page]) => (
          <Route key={pattern} path={pattern} element={page} />
        ))}
        <Route path="*" element={<Where />} />
      </Routes>
    </MemoryRouter>,
    { wrapper: withQueryClient(testQueryClient()) },
  );
}

/** The path the catch-all route shows (after navigating away from the pages). */
export const whereShown = () => screen.getByTestId("where").textContent;
