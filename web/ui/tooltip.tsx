import type { ComponentProps } from "react";
import { Tooltip as TooltipPrimitive } from "radix-ui";

// Mounted once at the root; a zero delay opens tooltips at once.
export function TooltipProvider({
  delayDuration = 0,
  ...props
}: ComponentProps<typeof TooltipPrimitive.Provider>) {
  return <TooltipPrimitive.Provider data-slot="tooltip-provider" delayDuration={delayDuration} {...props} />;
}
