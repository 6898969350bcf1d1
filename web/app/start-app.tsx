// The app itself: React, the router, the frame and the first page. main.tsx evaluates it
// once the database's load has begun (app/start-up.ts); it is a chunk the page fetches
// alongside the start-up script (see vite.config.ts), so only its evaluation waits.
import { createRoot } from "react-dom/client";
import { createBrowserRouter } from "react-router";
import { AppRoot } from "./app-root";
import { announceFirstScreen } from "./page-renewal";
import { queryClient } from "./query-client";
import { preloadPages, routes } from "./routes";
import { afterFirstScreen, databaseOpening } from "./start-up";

const router = createBrowserRouter(routes);

createRoot(document.getElementById("root")!).render(
  <AppRoot queryClient={queryClient} router={router} databaseOpening={databaseOpening} />,
);

// A page loading in a fresh view takes the window once it has drawn (page-renewal.ts).
// Then the other pages' chunks, fetched while the user looks at the first one, so that no
// first visit waits for its chunk (none when the book did not open: the gate's screen
// stays). A chunk that cannot be had shows its page's error on the visit, as before.
const firstScreen = afterFirstScreen();
firstScreen.then(announceFirstScreen).catch(() => {});
firstScreen.then(preloadPages).catch(() => {});
