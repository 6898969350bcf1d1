// The data layer's public face: pages and repositories import from "@/data".
export * from "./native";
export * from "./database";
