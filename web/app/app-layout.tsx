import { Suspense, useRef } from "react";
import { Outlet } from "react-router";
import { useKeyboardScrollable } from "@/ui";
import { AppHeader } from "./app-header";
import { AppSidebar } from "./app-sidebar";

/** The frame of every page but the full-window previews: sidebar, header, scrolling page area. */
export function AppLayout() {
  const page = useRef<HTMLElement>(null);
  // A page with nothing to Tab to (the categories) still scrolls by the keys.
  useKeyboardScrollable(page);
  return (
    <div className="flex h-full overflow-hidden bg-background">
      <AppSidebar />
      <div className="flex min-w-0 flex-1 flex-col overflow-hidden">
        <AppHeader />
        {/* The page's own scroll box, and the containing block of anything a page
            positions absolutely, so such a thing scrolls and clips with the page. */}
        <main
          ref={page}
          className="relative min-h-0 flex-1 scroll-py-6 overflow-y-auto p-6 focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-ring"
        >
          {/* Empty only on a first load straight into a page whose chunk is still coming. */}
          <Suspense fallback={null}>
            <Outlet />
          </Suspense>
        </main>
      </div>
    </div>
  );
}
