// Raising a toast: the pages' side of the toaster (./toaster.tsx).
export { toast } from "sonner";
