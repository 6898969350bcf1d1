// The contact repository against the real SQL plugin (served by the test host).
import { beforeEach, describe, expect, it } from "vitest";
import { SEED_TIMESTAMP, failure } from "@/test/fixtures";
import { freshDatabase } from "@/test/sql-host";
import { executeSql, selectRows } from "@/data";
import { createContact, getContact, listContacts, updateContact } from "./repository";
import { CONTACT_INPUT_FIELDS, type ContactFields, type ContactInput } from "./types";

const ISO_MS = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

async function add(display_name: string, extra: ContactInput = {}): Promise<string> {
  return createContact({ display_name, ...extra });
}

const names = (rows: { display_name: string }[]) => rows.map((r) => r.display_name);

beforeEach(async () => {
  await freshDatabase();
});

describe("listContacts", () => {
  it("filters by role, counting 'both' under either role, and never lists archived rows", async () => {
    await add("Client A", { role: "client" });
    await add("Supplier B", { role: "supplier" });
    await add("Both C", { role: "both" });
    const archived = await add("Archived D", { role: "client" });
    await executeSql("UPDATE contacts SET is_archived = 1 WHERE id = ?", [archived]);

    const cases = [
      ["client", ["Both C", "Client A"]],
      ["supplier", ["Both C", "Supplier B"]],
      ["both", ["Both C", "Client A", "Supplier B"]],
    ] as const;
    for (const [role, expected] of cases) {
      const result = await listContacts({ role });
      expect(names(result.data), role).toEqual(expected);
      expect(result.total, role).toBe(expected.length);
    }
    expect((await getContact(archived))?.display_name).toBe("Archived D");
  });

  it("searches display name, company and e-mail; the text is only ever a value", async () => {
    await add("Acme Trading", { email: "sales@acme.test" });
    await add("Jane Doe", { company_name: "Doe Holdings" });
    await add("abc");
    await add("O'Brien & Sons", { email: "50%off@shop.test" });
    await add("Zed", { email: "zed@mail.test" });

    const cases: [string, string[]][] = [
      ["", ["abc", "Acme Trading", "Jane Doe", "O'Brien & Sons", "Zed"]],
      ["ACME", ["Acme Trading"]],
      ["holdings", ["Jane Doe"]],
      ["mail.test", ["Zed"]],
      ["O'Brien", ["O'Brien & Sons"]],
      ["50%off", ["O'Brien & Sons"]],
      // LIKE wildcards typed by the user keep their meaning.
      ["%", ["abc", "Acme Trading", "Jane Doe", "O'Brien & Sons", "Zed"]],
      ["a_c", ["abc"]],
      // SQL fragments find nothing and do nothing.
      ["' OR '1'='1", []],
      ["x'); DROP TABLE contacts; --", []],
      ['" OR 1=1 --', []],
    ];
    for (const [search, expected] of cases) {
      const result = await listContacts({ role: "both", search });
      expect(names(result.data), search).toEqual(expected);
      expect(result.total, search).toBe(expected.length);
    }
    expect(await selectRows("SELECT COUNT(*) AS n FROM contacts")).toEqual([{ n: 5 }]);
  });

  it("orders by display name without regard to case", async () => {
    for (const name of ["banana", "Cherry", "apple", "Banana split", "APRICOT"]) await add(name);
    const result = await listContacts({ role: "client" });
    expect(names(result.data)).toEqual(["apple", "APRICOT", "banana", "Banana split", "Cherry"]);
  });

  it("pages with the count of every matching row", async () => {
    for (let i = 1; i <= 7; i++) await add(`Contact ${i}`);
    await add("Other", { role: "supplier" });

    const pages = [
      [1, ["Contact 1", "Contact 2", "Contact 3"]],
      [3, ["Contact 7"]],
      [4, []],
    ] as const;
    for (const [page, expected] of pages) {
      const result = await listContacts({ role: "client", page, pageSize: 3 });
      expect(names(result.data), `page ${page}`).toEqual(expected);
      expect(result.total).toBe(7);
    }
    const searched = await listContacts({ role: "client", page: 2, pageSize: 2, search: "Contact" });
    expect(names(searched.data)).toEqual(["Contact 3", "Contact 4"]);
    expect(searched.total).toBe(7);

    // Without paging arguments: page 1 of 50.
    expect((await listContacts({ role: "both" })).data).toHaveLength(8);
  });

  it("gives 0 as the total of an empty list", async () => {
    expect(await listContacts({ role: "client", page: 1, pageSize: 25 })).toEqual({ data: [], total: 0 });
  });
});

describe("getContact", () => {
  it("returns null for an unknown id", async () => {
    expect(await getContact("no-such-id")).toBeNull();
  });
});

describe("createContact", () => {
  it("fills absent or null fields with their fallbacks and keeps given empty texts", async () => {
    const id = await createContact({ display_name: "Only Name", tags: null, is_archived: 1 } as ContactInput);
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    const row = await getContact(id);
    expect(row).toMatchObject({
      id,
      display_name: "Only Name",
      company_name: "",
      first_name: "",
      last_name: "",
      role: "client",
      email: "",
      phone: "",
      website: "",
      city: "",
      country: "South Africa",
      shipping_country: "",
      shipping_same_as_billing: 1,
      currency: "ZAR",
      payment_terms_days: 30,
      notes: "",
      tags: "",
      is_archived: 0,
      address_line3: "",
    });
    expect(row!.created_at).toMatch(ISO_MS);
    expect(row!.updated_at).toBe(row!.created_at);

    const emptied = await getContact(await createContact({ display_name: "X", country: "", payment_terms_days: 0, shipping_same_as_billing: 0 }));
    expect(emptied).toMatchObject({ country: "", payment_terms_days: 0, shipping_same_as_billing: 0 });
  });

  it("stores a flag given as a boolean as 1 or 0", async () => {
    const yes = await createContact({ shipping_same_as_billing: true } as unknown as ContactInput);
    const no = await createContact({ shipping_same_as_billing: false } as unknown as ContactInput);
    expect((await getContact(yes))!.shipping_same_as_billing).toBe(1);
    expect((await getContact(no))!.shipping_same_as_billing).toBe(0);
  });

  it("stores nothing when the database refuses the row", async () => {
    expect(await failure(createContact({ display_name: "Bad", role: "vendor" as never }))).toMatch(/CHECK constraint failed/);
    expect(await failure(createContact({ display_name: "Bad", payment_terms_days: Number.NaN }))).toMatch(
      /NOT NULL constraint failed: contacts\.payment_terms_days/,
    );
    expect(await selectRows("SELECT id FROM contacts")).toEqual([]);
  });
});

function fullInput(): ContactFields {
  return {
    display_name: "New Display",
    company_name: "New Co",
    first_name: "Ann",
    last_name: "Bell",
    role: "supplier",
    email: "ann@newco.test",
    phone: "011 555 0101",
    mobile: "082 555 0102",
    website: "https://newco.test",
    vat_number: "4123456789",
    reference_code: "ACC-77",
    address_line1: "1 Main Road",
    address_line2: "Suite 2",
    city: "Cape Town",
    province: "Western Cape",
    postal_code: "8001",
    country: "Namibia",
    shipping_address_line1: "9 Dock Street",
    shipping_address_line2: "Warehouse 4",
    shipping_city: "Walvis Bay",
    shipping_province: "Erongo",
    shipping_postal_code: "9000",
    shipping_country: "Namibia",
    shipping_same_as_billing: 0,
    currency: "NAD",
    payment_terms_days: 45,
    notes: "Line one\nLine two",
    tags: "vip, monthly",
  };
}

describe("updateContact", () => {
  it("writes all 28 fields and updated_at, and nothing else", async () => {
    const id = await add("Old");
    // Stamped long ago: the update's stamp is later without waiting for the clock to move.
    await executeSql("UPDATE contacts SET address_line3 = 'kept', is_archived = 1, updated_at = ? WHERE id = ?", [SEED_TIMESTAMP, id]);
    const before = (await getContact(id))!;

    // The form passes a whole loaded row: the fields outside the 28 are ignored.
    const data = { ...before, ...fullInput(), id: "other-id", created_at: "2000-01-01", is_archived: 0 };
    await updateContact(id, data);

    const after = (await getContact(id))!;
    expect(CONTACT_INPUT_FIELDS.length).toBe(28);
    for (const field of CONTACT_INPUT_FIELDS) expect(after[field], field).toEqual(fullInput()[field]);
    expect(after).toMatchObject({ id, created_at: before.created_at, is_archived: 1, address_line3: "kept" });
    expect(after.updated_at).toMatch(ISO_MS);
    expect(after.updated_at > before.updated_at).toBe(true);
  });

  it("fails and changes nothing on an emptied number or a missing field", async () => {
    const id = await add("Keep Me", { payment_terms_days: 14 });
    const before = await getContact(id);

    const refused: [string, ContactInput, RegExp][] = [
      ["emptied payment terms", { ...fullInput(), payment_terms_days: Number.NaN }, /NOT NULL constraint failed: contacts\.payment_terms_days/],
      ["missing e-mail", { ...fullInput(), email: undefined }, /NOT NULL constraint failed: contacts\.email/],
      ["unknown role", { ...fullInput(), role: "vendor" as never }, /CHECK constraint failed/],
    ];
    for (const [label, data, error] of refused) {
      expect(await failure(updateContact(id, data)), label).toMatch(error);
      expect(await getContact(id), label).toEqual(before);
    }
  });

  it("changes nothing and reports nothing for an unknown id", async () => {
    const id = await add("Untouched");
    const before = await getContact(id);
    await expect(updateContact("no-such-id", fullInput())).resolves.toBeUndefined();
    expect(await getContact(id)).toEqual(before);
    expect(await selectRows("SELECT COUNT(*) AS n FROM contacts")).toEqual([{ n: 1 }]);
  });
});
