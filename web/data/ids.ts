// Row keys and write timestamps made by the front end.

/** A random version-4 UUID. Falls back to getRandomValues where randomUUID is withheld
 *  (it exists only in secure contexts). */
export function newUuid(): string {
  const c = globalThis.crypto;
  if (typeof c.randomUUID === "function") return c.randomUUID();
  const b = c.getRandomValues(new Uint8Array(16));
  b[6] = (b[6] & 0x0f) | 0x40;
  b[8] = (b[8] & 0x3f) | 0x80;
  const h = Array.from(b, (x) => x.toString(16).padStart(2, "0")).join("");
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
}

/** ISO-8601 UTC with milliseconds; take one per write operation. */
export function nowTimestamp(): string {
  return new Date().toISOString();
}
