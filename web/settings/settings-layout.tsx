// The frame both settings forms share: the waiting spinner, the header bar with the
// save button, and the titled sections of the scrolling body.
import type { ReactNode } from "react";
import { LoaderCircle, Save } from "lucide-react";
import { Button, cn } from "@/ui";

/** Shown until the row is there (also while a read keeps failing). */
export function SettingsSpinner() {
  return (
    <div data-settings-waiting="" className="flex items-center justify-center h-full">
      <LoaderCircle className="h-4 w-4 animate-spin text-muted-foreground" />
    </div>
  );
}

export function SettingsHeader({ title, saveLabel, saving }: { title: string; saveLabel: string; saving: boolean }) {
  return (
    <div className="flex items-center justify-between border-b bg-card px-3 py-1.5 shrink-0">
      <h1 className="text-xs font-semibold">{title}</h1>
      <Button type="submit" size="sm" className="h-7 text-xs gap-1" disabled={saving}>
        {saving ? <LoaderCircle className="h-3 w-3 animate-spin" /> : <Save className="h-3 w-3" />}
        {saveLabel}
      </Button>
    </div>
  );
}

interface SettingsSectionProps {
  title: string;
  /** The grid's columns; none for a section that holds a single box. */
  columns?: 2 | 3;
  /** The last section has no rule below it. */
  last?: boolean;
  danger?: boolean;
  children: ReactNode;
}

export function SettingsSection({ title, columns, last = false, danger = false, children }: SettingsSectionProps) {
  return (
    <section data-section={title} className={cn("@container/section bg-card px-4 py-2.5", !last && "border-b")}>
      <div
        className={cn(
          "text-[10px] font-semibold uppercase tracking-wide mb-2",
          danger ? "text-destructive" : "text-muted-foreground",
        )}
      >
        {title}
      </div>
      {columns ? (
        // Three columns only where each is wide enough for a choice's whole label (the
        // longest currency's); a narrower section takes two.
        <div className={cn("grid gap-3", columns === 2 ? "grid-cols-2" : "grid-cols-2 @[40rem]/section:grid-cols-3")}>
          {children}
        </div>
      ) : (
        children
      )}
    </section>
  );
}
