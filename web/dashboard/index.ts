// The dashboard: its cache keys. The route table imports the page from its own module.
export { dashboardKeys } from "./keys";
