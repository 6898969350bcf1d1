// The start-up script: it begins the database's load and the first screen's reads
// (app/start-up.ts), then evaluates the app (app/start-app.tsx), whose chunk the page
// has been fetching alongside (see vite.config.ts). The shell opens the book while the
// bigger part is parsed.
import "@/app/start-up";
import "@/ui/theme.css";

import("@/app/start-app").catch((error: unknown) => console.error("The app could not be loaded:", error));
