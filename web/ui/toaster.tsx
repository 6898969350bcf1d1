// The toaster, mounted once at the root. Its library is a chunk of its own, out of the
// start-up script: the toaster draws nothing until the first toast, and one raised before
// the chunk has arrived is shown once it has (the library replays every active toast to
// a toaster that mounts late).
import { lazy, Suspense } from "react";
import type { ToasterProps } from "sonner";

const SonnerToaster = lazy(() => import("./sonner-toaster"));

export function Toaster(props: ToasterProps) {
  return (
    <Suspense fallback={null}>
      <SonnerToaster {...props} />
    </Suspense>
  );
}
