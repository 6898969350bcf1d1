import { describe, expect, it } from "vitest";
import { contactBasePath, displayNameCandidate, displayNameForSave, savedContactPath, splitTags } from "./contact-display";

describe("display name", () => {
  it.each([
    // company, first, last, typed display name, candidate, saved
    ["Acme", "Jane", "Doe", "", "Acme", "Acme"],
    ["", "Jane", "Doe", "", "Jane Doe", "Jane Doe"],
    ["", "", "Doe", "", "Doe", "Doe"],
    ["", "Jane", "", "", "Jane", "Jane"],
    ["", "", "", "", "", "Unknown"],
    ["", "", "", "Typed", "", "Typed"],
    ["Acme", "", "", "Typed", "Acme", "Typed"],
  ])("company %j, names %j %j, typed %j", (company_name, first_name, last_name, display_name, candidate, saved) => {
    expect(displayNameCandidate({ company_name, first_name, last_name })).toBe(candidate);
    expect(displayNameForSave({ company_name, first_name, last_name, display_name })).toBe(saved);
  });
});

describe("tags", () => {
  it.each([
    [" vip , ,monthly ,", ["vip", "monthly"]],
    ["", []],
    [" , ", []],
    ["b,a", ["b", "a"]],
  ])("%j", (tags, pieces) => {
    expect(splitTags(tags)).toEqual(pieces);
  });
});

describe("paths", () => {
  it("stay under the list the page came from", () => {
    expect(contactBasePath("/suppliers/abc")).toBe("/suppliers");
    expect(contactBasePath("/customers/abc/edit")).toBe("/customers");
  });

  it.each([
    ["supplier", "/suppliers/x"],
    ["client", "/customers/x"],
    ["both", "/customers/x"],
  ])("after saving role %s opens %s", (role, path) => {
    expect(savedContactPath(role, "x")).toBe(path);
  });
});
