// The data layer's public face: pages and repositories import from "@/data".
export * from "./native";
export * from "./database";
export * from "./ids";
export * from "./document-numbers";
export * from "./sql-helpers";
export * from "./app-settings";
export * from "./business-profile";
export * from "./settings-hooks";
export * from "./reset-all-data";
export * from "./money";
export * from "./colors";
export * from "./appearance";
export * from "./stored-separators";
export * from "./dates";
export * from "./invalidate";
export type { PagedResult } from "./paged-result";
export * from "./number-text";
export * from "./query-keys";
