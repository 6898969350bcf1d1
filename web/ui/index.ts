// The UI kit's public face: pages import every component and `cn` from "@/ui".
export {};
