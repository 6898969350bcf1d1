import "@/ui/theme.css";
import { createRoot } from "react-dom/client";
import { createBrowserRouter } from "react-router";
import { AppRoot } from "@/app/app-root";
import { queryClient } from "@/app/query-client";
import { routes } from "@/app/routes";

const router = createBrowserRouter(routes);

createRoot(document.getElementById("root")!).render(<AppRoot queryClient={queryClient} router={router} />);
