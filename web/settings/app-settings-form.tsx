// The application settings form: appearance, regional formats, PDF page size, warning
// thresholds, and the danger zone.
import { Controller, useForm } from "react-hook-form";
import { DEFAULT_ACCENT_COLOR, useUpdateAppSettings, type AppSettings } from "@/data";
import { FormField, FormNumberInput, Input, toast } from "@/ui";
import { COLOR_SCHEMES, DECIMAL_SEPARATORS, FIRST_DAYS, PAGE_SIZES, THOUSAND_SEPARATORS } from "./app-settings-choices";
import { appSettingsFormValues } from "./app-settings-form-base";
import { ChoiceSelect, type Choice } from "./choice-select";
import { describeFailure } from "./describe-failure";
import { ResetBox } from "./reset-data-box";
import { SettingsHeader, SettingsSection } from "./settings-layout";

export function AppSettingsForm({ settings }: { settings: AppSettings }) {
  const update = useUpdateAppSettings();
  const { register, control, handleSubmit } = useForm<AppSettings>({ defaultValues: appSettingsFormValues(settings) });

  const onSubmit = async (values: AppSettings) => {
    try {
      await update.mutateAsync(values);
      toast.success("Settings saved");
    } catch (error) {
      console.error("Failed to save settings:", error);
      const { message, description } = describeFailure(error);
      toast.error(`Failed to save settings: ${message}`, { description });
    }
  };

  const select = <K extends keyof AppSettings>(
    label: string,
    name: K,
    choices: readonly Choice<AppSettings[K]>[],
    fallback: AppSettings[K],
  ) => (
    <FormField label={label} htmlFor={`settings-${name}`}>
      <Controller
        control={control}
        name={name}
        render={({ field }) => (
          <ChoiceSelect
            id={`settings-${name}`}
            choices={choices}
            value={field.value as AppSettings[K]}
            fallback={fallback}
            onChange={field.onChange}
          />
        )}
      />
    </FormField>
  );

  const days = (label: string, name: "overdue_days_threshold" | "quote_expiry_warning_days") => (
    <FormField label={label} htmlFor={`settings-${name}`}>
      {/* An emptied field holds NaN, which the database refuses: the save fails, nothing changes. */}
      <FormNumberInput id={`settings-${name}`} control={control} name={name} className="h-7 text-xs" />
    </FormField>
  );

  return (
    <form onSubmit={handleSubmit(onSubmit)} className="flex flex-col h-full max-w-6xl mx-auto">
      <SettingsHeader title="App Settings" saveLabel="Save Settings" saving={update.isPending} />
      <div className="flex-1 overflow-auto">
        <SettingsSection title="Appearance" columns={2}>
          {select("Color Scheme", "color_scheme", COLOR_SCHEMES, "system")}
          <FormField label="Accent Color" htmlFor="settings-accent_color_hex">
            {/* Two inputs on one field: each shows what the other chose. */}
            <Controller
              control={control}
              name="accent_color_hex"
              render={({ field }) => (
                <div className="flex items-center gap-2">
                  <Input
                    type="color"
                    aria-label="Accent colour picker"
                    className="h-7 w-12 cursor-pointer px-0.5"
                    value={field.value ?? DEFAULT_ACCENT_COLOR}
                    onChange={(event) => field.onChange(event.target.value)}
                  />
                  <Input
                    id="settings-accent_color_hex"
                    className="h-7 text-xs font-mono flex-1"
                    placeholder={DEFAULT_ACCENT_COLOR}
                    value={field.value ?? ""}
                    onChange={(event) => field.onChange(event.target.value)}
                  />
                </div>
              )}
            />
          </FormField>
        </SettingsSection>

        <SettingsSection title="Regional" columns={2}>
          <FormField label="Date Format" htmlFor="settings-date_format">
            <Input id="settings-date_format" className="h-7 text-xs" placeholder="dd/MM/yyyy" {...register("date_format")} />
          </FormField>
          {select("First Day of Week", "first_day_of_week", FIRST_DAYS, 1)}
          {select("Thousand Separator", "thousand_separator", THOUSAND_SEPARATORS, ",")}
          {select("Decimal Separator", "decimal_separator", DECIMAL_SEPARATORS, ".")}
        </SettingsSection>

        <SettingsSection title="Documents" columns={2}>
          {select("PDF Page Size", "pdf_page_size", PAGE_SIZES, "A4")}
        </SettingsSection>

        <SettingsSection title="Notifications" columns={2}>
          {days("Overdue Alert After (days)", "overdue_days_threshold")}
          {days("Quote Expiry Warning (days)", "quote_expiry_warning_days")}
        </SettingsSection>

        <SettingsSection title="Danger Zone" last danger>
          <ResetBox />
        </SettingsSection>
      </div>
    </form>
  );
}
