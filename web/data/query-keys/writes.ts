// What each write makes stale: the cached reads it names once it has succeeded, in the
// order they are refreshed (refreshAfterWrite, web/data/invalidate.ts). Every write of the
// program is listed here, so what a save refreshes is read in one place.
import type { CacheRefresh } from "../invalidate";
import { contactKeys } from "./contacts";
import { dashboardKeys } from "./dashboard";
import { invoiceKeys } from "./invoices";
import { pickerKeys } from "./pickers";
import { productKeys } from "./products";
import { quoteKeys } from "./quotes";
import { settingsKeys } from "./settings";

export const touchedBy = {
  contactCreated: (): CacheRefresh => ({ stale: [contactKeys.lists, pickerKeys.contacts] }),
  contactUpdated: (id: string): CacheRefresh => ({ stale: [contactKeys.lists, pickerKeys.contacts, contactKeys.detail(id)] }),

  productCreated: (): CacheRefresh => ({ stale: [productKeys.lists, pickerKeys.products] }),
  productUpdated: (id: string): CacheRefresh => ({ stale: [productKeys.lists, pickerKeys.products, productKeys.detail(id)] }),

  // Every invoice write also changes the start page: its figures and its recent list.
  invoiceCreated: (id: string): CacheRefresh => ({
    stale: [invoiceKeys.lists, invoiceKeys.detail(id), invoiceKeys.nextNumber, ...dashboardKeys.all],
  }),
  invoiceUpdated: (id: string): CacheRefresh => ({
    stale: [invoiceKeys.lists, invoiceKeys.detail(id), invoiceKeys.edit(id), invoiceKeys.nextNumber, ...dashboardKeys.all],
  }),
  // The edit read goes stale too: a form opened before would otherwise save the old
  // status over the payment.
  invoicePaid: (id: string): CacheRefresh => ({
    stale: [invoiceKeys.detail(id), invoiceKeys.lists, dashboardKeys.stats, invoiceKeys.edit(id), dashboardKeys.recentInvoices],
  }),
  // A void invoice leaves the start page's figures and its recent list.
  invoiceVoided: (id: string): CacheRefresh => ({ stale: [invoiceKeys.detail(id), invoiceKeys.lists, ...dashboardKeys.all] }),

  // Open quotes are a figure of the start page.
  quoteCreated: (id: string): CacheRefresh => ({
    stale: [quoteKeys.lists, quoteKeys.detail(id), quoteKeys.nextNumber, ...dashboardKeys.all],
  }),
  quoteUpdated: (id: string): CacheRefresh => ({
    stale: [quoteKeys.lists, quoteKeys.detail(id), quoteKeys.edit(id), quoteKeys.nextNumber, ...dashboardKeys.all],
  }),
  // "quote-edit" too: an edit form opened before would otherwise save the old status back.
  quoteConverted: (quoteId: string, invoiceId: string): CacheRefresh => ({
    stale: [
      quoteKeys.lists,
      quoteKeys.detail(quoteId),
      quoteKeys.edit(quoteId),
      invoiceKeys.lists,
      invoiceKeys.detail(invoiceId),
      invoiceKeys.nextNumber,
      ...dashboardKeys.all,
    ],
  }),

  appSettingsSaved: (): CacheRefresh => ({ stale: [settingsKeys.appSettings] }),
  // The next-number proposals and a new product's VAT rate read the profile with their
  // own queries. Kept, even as stale data shown while it is read again, they would start
  // the next document or product on the old values; reset, the next form waits for
  // fresh ones.
  businessProfileSaved: (): CacheRefresh => ({
    stale: [settingsKeys.businessProfile],
    reset: [invoiceKeys.nextNumber, quoteKeys.nextNumber, settingsKeys.defaultTaxRate],
  }),

  // No cached read survives. Reads nobody shows are dropped; reads on screen are read
  // again in place. Dropping those too would cut their components off the cache: a
  // root-level reader such as the appearance would never see a later settings save
  // until the page was reloaded.
  allDataErased: (): CacheRefresh => ({ everything: true }),
};
