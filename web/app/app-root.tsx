import { StrictMode } from "react";
import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { RouterProvider, type DataRouter } from "react-router";
import { AppearanceProvider } from "@/data";
import { Toaster, TooltipProvider } from "@/ui";
import { DatabaseGate } from "./database-gate";
import type { DatabaseOpening } from "./database-opening";
import { RootErrorBoundary } from "./route-error-screen";

export interface AppRootProps {
  queryClient: QueryClient;
  router: DataRouter;
  /** The database's load, if begun before React rendered (see start-up.ts). */
  databaseOpening?: DatabaseOpening;
}

// The toaster sits outside the router so a toast raised before a navigation stays up.
// Nothing below the gate is drawn until the database is open.
export function AppRoot({ queryClient, router, databaseOpening }: AppRootProps) {
  return (
    <StrictMode>
      <RootErrorBoundary>
        <DatabaseGate opening={databaseOpening}>
          <QueryClientProvider client={queryClient}>
            <AppearanceProvider>
              <TooltipProvider>
                <RouterProvider router={router} />
                <Toaster richColors position="bottom-right" />
              </TooltipProvider>
            </AppearanceProvider>
          </QueryClientProvider>
        </DatabaseGate>
      </RootErrorBoundary>
    </StrictMode>
  );
}
