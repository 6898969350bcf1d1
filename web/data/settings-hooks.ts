// The cached reads of the two singleton rows and their saves, for the pages.
import { queryOptions, useQuery } from "@tanstack/react-query";
import { getAppSettings, saveAppSettings, type AppSettings } from "./app-settings";
import { getBusinessProfile, saveBusinessProfile } from "./business-profile";
import { DEFAULT_CURRENCY, withDefault } from "./defaults";
import { settingsKeys, touchedBy } from "./query-keys";
import { writeHook } from "./write-hooks";

/** The cached reads of the two rows, for the hooks and for reading ahead at start. */
export const appSettingsQuery = queryOptions({ queryKey: settingsKeys.appSettings, queryFn: getAppSettings });
export const businessProfileQuery = queryOptions({ queryKey: settingsKeys.businessProfile, queryFn: getBusinessProfile });

export interface UseAppSettingsOptions<T> {
  select?: (row: AppSettings | null) => T;
}

/** The cached settings row; a `select` shapes what this caller sees, the cache keeps the row. */
export function useAppSettings<T = AppSettings | null>(options: UseAppSettingsOptions<T> = {}) {
  return useQuery({
    queryKey: appSettingsQuery.queryKey,
    queryFn: getAppSettings,
    ...(options.select ? { select: options.select } : {}),
  });
}

/** Saves a partial settings row; the cached row is read again. */
export const useUpdateAppSettings = writeHook(saveAppSettings, () => touchedBy.appSettingsSaved());

export function useBusinessProfile() {
  return useQuery(businessProfileQuery);
}

/** The business's default currency, in which amounts without a currency of their own are
 *  shown; the default one while the profile is read, or when it names none. */
export function useBusinessCurrency(): string {
  return withDefault(useBusinessProfile().data?.default_currency, DEFAULT_CURRENCY);
}

/** Saves the whole profile; the cached row is read again, the reads of its defaults reset. */
export const useUpdateBusinessProfile = writeHook(saveBusinessProfile, () => touchedBy.businessProfileSaved());
