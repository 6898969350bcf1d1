// The frame of a record's detail and form pages (contacts, products): the way back, the
// header card and the cards of fields under a section band.
import type { ReactNode } from "react";
import { Link, useNavigate } from "react-router";
import { ArrowLeft, LoaderCircle, Save, SquarePen } from "lucide-react";
import { Badge } from "./badge";
import { Button } from "./button";
import { Card, CardContent } from "./card";
import { cn } from "./cn";
import { SectionHeader } from "./section-header";

/** The column of cards a record page is made of; the page area around it has the padding. */
export const RECORD_PAGE_CLASSES = "mx-auto flex w-full max-w-6xl flex-col gap-4";

/**
 * A detail page's top: the link back to its list and the card with the record's name and
 * details, and at the right its own badges, "Archived" or "Active", and the "Edit" button.
 */
export function DetailPageHeader({
  backTo,
  backLabel,
  title,
  details,
  badges,
  archived,
  editTo,
}: {
  backTo: string;
  backLabel: string;
  title: string;
  /** The small line under the name. */
  details: ReactNode;
  badges: ReactNode;
  archived: boolean;
  editTo: string;
}) {
  return (
    <>
      <Link to={backTo} className="flex w-fit items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground">
        <ArrowLeft className="size-4" />
        {backLabel}
      </Link>
      <Card className="py-4">
        <CardContent className="flex items-center justify-between gap-4">
          {/* A long unbroken name, number or address breaks inside the card instead of
              running under the badges. */}
          <div className="min-w-0 [overflow-wrap:anywhere]">
            <h1 className="text-xl font-semibold">{title}</h1>
            <div className="mt-1 flex flex-wrap items-center gap-3 text-xs text-muted-foreground *:min-w-0">{details}</div>
          </div>
          <div className="flex shrink-0 items-center gap-2">
            {badges}
            {archived ? <Badge variant="secondary">Archived</Badge> : <Badge variant="default">Active</Badge>}
            <Button variant="outline" size="sm" className="h-7 text-xs" asChild>
              <Link to={editTo}>
                <SquarePen className="size-3.5" />
                Edit
              </Link>
            </Button>
          </div>
        </CardContent>
      </Card>
    </>
  );
}

/** A form page's top: one step back in the history, and the card with the title and the submit button. */
export function FormPageHeader({
  title,
  submitLabel,
  saving,
  disabled = false,
}: {
  title: string;
  submitLabel: string;
  /** Shows the spinner and disables the button. */
  saving: boolean;
  disabled?: boolean;
}) {
  const navigate = useNavigate();
  return (
    <>
      <button
        type="button"
        onClick={() => navigate(-1)}
        className="flex w-fit items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground"
      >
        <ArrowLeft className="size-4" />
        Back
      </button>
      <Card className="py-4">
        <CardContent className="flex items-center justify-between gap-4">
          <h1 className="min-w-0 text-xl font-semibold [overflow-wrap:anywhere]">{title}</h1>
          <Button type="submit" size="sm" className="h-8" disabled={saving || disabled}>
            {saving ? <LoaderCircle className="size-4 animate-spin" /> : <Save className="size-4" />}
            {submitLabel}
          </Button>
        </CardContent>
      </Card>
    </>
  );
}

// Three or four columns only where each is wide enough for a choice's whole text in a
// select ("Client (Customer)", "Select category"); a narrower section takes two, and a
// field that spans three or four of them takes the whole row there.
const SECTION_COLUMNS = { 3: "grid-cols-2 @[44rem]/section:grid-cols-3", 4: "grid-cols-2 @[44rem]/section:grid-cols-4" };
const NARROW_SPANS = "@max-[44rem]/section:[&>.col-span-3]:col-span-full @max-[44rem]/section:[&>.col-span-4]:col-span-full";

/** A card of fields under a section band; `data-section` names it by its title. */
export function RecordSection({
  title,
  header,
  columns = 4,
  footer,
  children,
}: {
  title: string;
  /** The band's content when it holds more than the title. */
  header?: ReactNode;
  /** The grid's columns; null lays the content out as it is. */
  columns?: 3 | 4 | null;
  /** A strip under the fields. */
  footer?: ReactNode;
  children: ReactNode;
}) {
  return (
    <Card className="@container/section gap-0 overflow-hidden py-0" data-section={title}>
      <SectionHeader>{header ?? title}</SectionHeader>
      <div className={cn("p-4 empty:hidden", columns && ["grid gap-3", SECTION_COLUMNS[columns], NARROW_SPANS])}>
        {children}
      </div>
      {footer}
    </Card>
  );
}
