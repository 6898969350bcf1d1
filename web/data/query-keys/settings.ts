// The cache keys of the two singleton rows' reads.
export const settingsKeys = {
  appSettings: ["app-settings"] as const,
  businessProfile: ["business-profile"] as const,
  /** A new product's starting VAT rate, read from the profile on its own. */
  defaultTaxRate: ["default-tax-rate"] as const,
};
