// The application settings (appearance, regional formats, PDF page size, warning
// thresholds) and the one way to erase all business data.
import { useState } from "react";
import { Controller, useForm } from "react-hook-form";
import { useNavigate } from "react-router";
import { LoaderCircle, Trash2 } from "lucide-react";
import {
  APP_SETTINGS_DEFAULTS,
  APP_SETTINGS_ID,
  useAppSettings,
  useResetAllData,
  useUpdateAppSettings,
  type AppSettings,
  type ColorScheme,
} from "@/data";
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Button,
  FormField,
  FormNumberInput,
  Input,
  Label,
  toast,
} from "@/ui";
import { ChoiceSelect, type Choice } from "./choice-select";
import { SettingsHeader, SettingsSection, SettingsSpinner } from "./settings-layout";

/** The base of the form's values; the loaded row overwrites every field it has. */
export const DEFAULT_APP_SETTINGS: AppSettings = {
  id: APP_SETTINGS_ID,
  total_records_created: 0,
  has_completed_onboarding: 0,
  ...APP_SETTINGS_DEFAULTS,
  last_backup_at: null,
  created_at: "",
  updated_at: "",
};

const COLOR_SCHEMES: readonly Choice<ColorScheme>[] = [
  { value: "system", label: "System" },
  { value: "light", label: "Light" },
  { value: "dark", label: "Dark" },
];

const FIRST_DAYS: readonly Choice<number>[] = [
  { value: 1, label: "Monday" },
  { value: 0, label: "Sunday" },
];

const THOUSAND_SEPARATORS: readonly Choice<string>[] = [
  { value: ",", label: "Comma (1,234.56)" },
  { value: ".", label: "Period (1.234,56)" },
  { value: " ", label: "Space (1 234.56)" },
  { value: "", label: "None (1234.56)" },
];

const DECIMAL_SEPARATORS: readonly Choice<string>[] = [
  { value: ".", label: "Period (1,234.56)" },
  { value: ",", label: "Comma (1.234,56)" },
];

const PAGE_SIZES: readonly Choice<string>[] = [
  { value: "A4", label: "A4 (210 × 297 mm)" },
  { value: "LETTER", label: "US Letter (8.5 × 11 in)" },
];

export const RESET_CONFIRMATION = "RESET";

export function AppSettingsPage() {
  const { data: settings } = useAppSettings();
  if (!settings) return <SettingsSpinner />;
  return <AppSettingsForm settings={settings} />;
}

function initialValues(settings: AppSettings): AppSettings {
  return { ...DEFAULT_APP_SETTINGS, ...settings, pdf_page_size: settings.pdf_page_size || "A4" };
}

/** The toast's text and description: an error's message and the first lines of its stack, else the value as text. */
export function describeFailure(failure: unknown): { message: string; description: string } {
  if (failure instanceof Error) {
    return { message: failure.message, description: (failure.stack ?? "").split("\n").slice(0, 3).join("\n") };
  }
  return { message: String(failure), description: "" };
}

export function AppSettingsForm({ settings }: { settings: AppSettings }) {
  const update = useUpdateAppSettings();
  const { register, control, handleSubmit } = useForm<AppSettings>({ defaultValues: initialValues(settings) });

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
                    value={field.value ?? "#007AFF"}
                    onChange={(event) => field.onChange(event.target.value)}
                  />
                  <Input
                    id="settings-accent_color_hex"
                    className="h-7 text-xs font-mono flex-1"
                    placeholder="#007AFF"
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

function ResetBox() {
  const navigate = useNavigate();
  const reset = useResetAllData();
  const [open, setOpen] = useState(false);
  const [confirmation, setConfirmation] = useState("");

  // Whatever closes the dialog, it opens again empty.
  const changeOpen = (next: boolean) => {
    setOpen(next);
    if (!next) setConfirmation("");
  };

  const erase = async () => {
    try {
      await reset.mutateAsync();
      changeOpen(false);
      toast.success("All data has been cleared");
      navigate("/");
    } catch (error) {
      console.error(error);
      toast.error("Reset failed — please try again");
    }
  };

  return (
    <div className="border border-destructive/30 rounded-md px-3 py-2.5 flex items-center justify-between gap-4">
      <div>
        <div className="text-xs font-medium">Reset All Data</div>
        <div className="text-[10px] text-muted-foreground mt-0.5">
          Permanently deletes all invoices, quotes, customers, products, and payments. Your business profile and app
          settings are kept.
        </div>
      </div>
      <Button
        type="button"
        variant="destructive"
        size="sm"
        className="h-7 text-xs gap-1 shrink-0"
        onClick={() => changeOpen(true)}
      >
        <Trash2 className="h-3 w-3" />
        Reset Data
      </Button>

      <AlertDialog open={open} onOpenChange={changeOpen}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>Reset all application data?</AlertDialogTitle>
            <AlertDialogDescription asChild>
              <div className="space-y-3">
                <p>
                  This will permanently delete <strong>all invoices, quotes, customers, products, and payments</strong>.
                  Document number counters will reset to 1.
                </p>
                <p className="text-muted-foreground">
                  Your business profile and app settings will not be affected. This action cannot be undone.
                </p>
                <div>
                  <Label htmlFor="reset-confirmation" className="text-xs text-muted-foreground">
                    Type <span className="font-mono font-bold text-foreground">{RESET_CONFIRMATION}</span> to confirm
                  </Label>
                  <Input
                    id="reset-confirmation"
                    autoComplete="off"
                    className="mt-1.5 h-8 text-sm font-mono"
                    placeholder={RESET_CONFIRMATION}
                    value={confirmation}
                    onChange={(event) => setConfirmation(event.target.value)}
                  />
                </div>
              </div>
            </AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>Cancel</AlertDialogCancel>
            <Button
              type="button"
              variant="destructive"
              size="sm"
              disabled={confirmation !== RESET_CONFIRMATION || reset.isPending}
              onClick={erase}
            >
              {reset.isPending && <LoaderCircle className="h-3.5 w-3.5 animate-spin mr-1" />}
              Yes, delete everything
            </Button>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}
