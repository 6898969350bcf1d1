import { APP_SETTINGS_FIELD_DEFAULTS, APP_SETTINGS_ID, type AppSettings } from "@/data";

/** A whole settings row of defaults, the base of the form's values: the saved columns'
 *  defaults and blanks for the columns the form does not edit. */
export const APP_SETTINGS_FORM_BASE: AppSettings = {
  id: APP_SETTINGS_ID,
  total_records_created: 0,
  has_completed_onboarding: 0,
  ...APP_SETTINGS_FIELD_DEFAULTS,
  last_backup_at: null,
  created_at: "",
  updated_at: "",
};

/** The form's values: the loaded row over the base, every field it has; an empty page size shows A4. */
export function appSettingsFormValues(settings: AppSettings): AppSettings {
  return { ...APP_SETTINGS_FORM_BASE, ...settings, pdf_page_size: settings.pdf_page_size || "A4" };
}
