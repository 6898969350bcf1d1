import { useLocation } from "react-router";
import { getPageTitle } from "./navigation";

export function AppHeader() {
  const { pathname } = useLocation();
  return (
    <header className="flex h-14 shrink-0 items-center justify-between border-b border-border bg-card px-6">
      <h1
        className="font-display text-sm font-semibold tracking-tight text-foreground"
       
      >
        {getPageTitle(pathname).title}
      </h1>
    </header>
  );
}
