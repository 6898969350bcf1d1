// First: it begins the database load before the rest is evaluated.
import { afterFirstScreen, databaseOpening } from "@/app/start-up";
import "@/ui/theme.css";
import { createRoot } from "react-dom/client";
import { createBrowserRouter } from "react-router";
import { AppRoot } from "@/app/app-root";
import { queryClient } from "@/app/query-client";
import { preloadPages, routes } from "@/app/routes";

const router = createBrowserRouter(routes);

createRoot(document.getElementById("root")!).render(<AppRoot queryClient={queryClient} router={router} databaseOpening={databaseOpening} />);

// The other pages' chunks, fetched while the user looks at the first one, so that no
// first visit waits for its chunk (none when the book did not open: the gate's screen
// stays). A chunk that cannot be had shows its page's error on the visit, as before.
afterFirstScreen()
  .then(preloadPages)
  .catch(() => {});
