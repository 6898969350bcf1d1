import { Suspense } from "react";
import { Outlet } from "react-router";
import { AppHeader } from "./app-header";
import { AppSidebar } from "./app-sidebar";

/** The frame of every page but the full-window previews: sidebar, header, scrolling page area. */
export function AppLayout() {
  return (
    <div className="flex h-screen overflow-hidden bg-background">
      <AppSidebar />
      <div className="flex flex-1 flex-col overflow-hidden">
        <AppHeader />
        <main className="flex-1 overflow-y-auto p-6">
          {/* Empty only on a first load straight into a page whose chunk is still coming. */}
          <Suspense fallback={null}>
            <Outlet />
          </Suspense>
        </main>
      </div>
    </div>
  );
}
