/** A short text centred in place of a page: "Loading…", "… not found". */
export function CenteredText({ children }: { children: string }) {
  return <div className="flex h-full items-center justify-center text-sm text-muted-foreground">{children}</div>;
}
