// Renders pages under their routes in memory, with a query client; any other path shows
// itself in the element with the test id "where", so a test can see where a page went.
import type { ReactElement } from "react";
import { render } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import type { QueryClient } from "@tanstack/react-query";
import { testQueryClient, withQueryClient } from "./fixtures";

function Where() {
  return <div data-testid="where">{useLocation().pathname}</div>;
}

/** `routes` maps route patterns to their page, e.g. { "/quotes/:id": <QuoteDetailPage /> }. */
export function renderRoutes(path: string, routes: Record<string, ReactElement>, client: QueryClient = testQueryClient()) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        {Object.entries(routes).map(([pattern, element]) => (
          <Route key={pattern} path={pattern} element={element} />
        ))}
        <Route path="*" element={<Where />} />
      </Routes>
    </MemoryRouter>,
    { wrapper: withQueryClient(client) },
  );
}
