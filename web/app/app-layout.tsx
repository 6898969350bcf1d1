import { Suspense } from "react";
import { Outlet } from "react-router";
import { AppHeader } from "./app-header";
import { AppSidebar } from "./app-sidebar";

/** The frame of every page but the full-window previews: sidebar, header, scrolling page area. */
export function AppLayout() {
  return (
    <div className="flex h-full overflow-hidden bg-background">
      <AppSidebar />
      <div className="flex min-w-0 flex-1 flex-col overflow-hidden">
        <AppHeader />
        {/* The page's own scroll box, and the containing block of anything a page
            positions absolutely, so such a thing scrolls and clips with the page. */}
        <main className="relative min-h-0 flex-1 overflow-y-auto p-6">
          {/* Empty only on a first load straight into a page whose chunk is still coming. */}
          <Suspense fallback={null}>
            <Outlet />
          </Suspense>
        </main>
      </div>
    </div>
  );
}
