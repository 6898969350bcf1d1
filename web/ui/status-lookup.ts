// A status's entry in a display table, with a fallback for any text the table does not
// hold: a value written by something else, or one such as "toString" that names a member
// every object inherits and that a plain `table[status]` would return.
import type { BadgeProps } from "./badge";

export type BadgeVariant = NonNullable<BadgeProps["variant"]>;

export function lookupStatus<V, F>(table: Readonly<Record<string, V>>, status: string, fallback: F): V | F {
  return Object.hasOwn(table, status) ? table[status] : fallback;
}

/** The badge variant of a status; one outside the table gets the quiet badge. */
export function statusBadge(table: Readonly<Record<string, BadgeVariant>>, status: string): BadgeVariant {
  return lookupStatus(table, status, "secondary");
}
