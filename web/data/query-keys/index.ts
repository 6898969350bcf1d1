// Every subsystem's cache keys, one small file each, in the data layer so that any
// subsystem may name another's keys (a write that makes their reads stale) without
// importing it.
export { contactKeys } from "./contacts";
export { dashboardKeys } from "./dashboard";
export { invoiceKeys } from "./invoices";
export { pickerKeys } from "./pickers";
export { categoryKeys, productKeys } from "./products";
export { purchasingKeys } from "./purchasing";
export { quoteKeys } from "./quotes";
export { settingsKeys } from "./settings";
export { touchedBy } from "./writes";
