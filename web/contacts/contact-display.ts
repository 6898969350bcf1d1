// How contacts are named, tagged and routed on the pages.
import type { ContactFields, ContactRole } from "./types";

type NameFields = Pick<ContactFields, "company_name" | "first_name" | "last_name">;

/** The company name when there is one, else the non-empty names joined by one space. */
export function displayNameCandidate({ company_name, first_name, last_name }: NameFields): string {
  if (company_name) return company_name;
  return [first_name, last_name].filter(Boolean).join(" ");
}

/** The display name a contact is saved with: as typed, else the candidate, else "Unknown". */
export function displayNameForSave(values: NameFields & Pick<ContactFields, "display_name">): string {
  return values.display_name || displayNameCandidate(values) || "Unknown";
}

/** Tags as stored (comma-separated) to the pieces shown: trimmed, empty ones dropped. */
export function splitTags(tags: string | null | undefined): string[] {
  return (tags ?? "")
    .split(",")
    .map((tag) => tag.trim())
    .filter(Boolean);
}

export type ContactBasePath = "/customers" | "/suppliers";

/** Links stay under the list the page was opened from. */
export function contactBasePath(pathname: string): ContactBasePath {
  return pathname.startsWith("/suppliers") ? "/suppliers" : "/customers";
}

/** After a save the saved role decides: a supplier opens under suppliers, anything else under customers. */
export function savedContactPath(role: string | null | undefined, id: string): string {
  return `${role === "supplier" ? "/suppliers" : "/customers"}/${id}`;
}

export function roleLabel(role: ContactRole | string): string {
  return role ? role.charAt(0).toUpperCase() + role.slice(1) : "";
}
