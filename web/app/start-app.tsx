// The app itself: React, the router, the frame and the first page. main.tsx evaluates it
// once the database's load has begun (app/start-up.ts); it is a chunk the page fetches
// alongside the start-up script (see vite.config.ts), so only its evaluation waits.
import { createRoot } from "react-dom/client";
import { createBrowserRouter } from "react-router";
import { AppRoot } from "./app-root";
import { queryClient } from "./query-client";
import { preloadPages, routes } from "./routes";
import { afterFirstScreen, databaseOpening } from "./start-up";

const router = createBrowserRouter(routes);

createRoot(document.getElementById("root")!).render(
  <AppRoot queryClient={queryClient} router={router} databaseOpening={databaseOpening} />,
);

// Once the first screen is drawn, the other pages' chunks, fetched while the user looks
// at the first one, so that no first visit waits for its chunk (none when the book did
// not open: the gate's screen stays). A chunk that cannot be had shows its page's error on the visit, as before.
afterFirstScreen().then(preloadPages).catch(() => {});
