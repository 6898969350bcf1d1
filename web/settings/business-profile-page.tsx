// The business profile: company, address, banking details and document defaults, the
// values every invoice and quote the customer receives is filled from.
import { Controller, useForm, type UseFormRegister } from "react-hook-form";
import {
  ADDRESS_FIELDS,
  CURRENCIES,
  DEFAULT_CURRENCY,
  MAX_PAYMENT_TERMS_DAYS,
  useBusinessProfile,
  useUpdateBusinessProfile,
  type BusinessProfile,
} from "@/data";
import { FormField, FormNumberInput, Input, cn, toast } from "@/ui";
import { ChoiceSelect, type Choice } from "./choice-select";
import { SettingsHeader, SettingsSection, SettingsSpinner } from "./settings-layout";

export function BusinessProfilePage() {
  const { data: profile } = useBusinessProfile();
  if (!profile) return <SettingsSpinner />;
  return <BusinessProfileForm profile={profile} />;
}

const CURRENCY_CHOICES: readonly Choice<string>[] = CURRENCIES.map((currency) => ({
  value: currency.code,
  label: (
    <>
      <span className="font-mono mr-1.5">{currency.symbol}</span> {currency.code} — {currency.name}
    </>
  ),
}));

type TextFieldName = {
  [K in keyof BusinessProfile]: BusinessProfile[K] extends string ? K : never;
}[keyof BusinessProfile];

interface ProfileTextFieldProps {
  label: string;
  name: TextFieldName;
  register: UseFormRegister<BusinessProfile>;
  type?: "text" | "email";
  wide?: boolean;
  mono?: boolean;
}

function ProfileTextField({ label, name, register, type = "text", wide = false, mono = false }: ProfileTextFieldProps) {
  const id = `profile-${name}`;
  return (
    <FormField label={label} htmlFor={id} className={cn(wide && "col-span-2")}>
      <Input id={id} type={type} className={cn("h-7 text-xs", mono && "font-mono")} {...register(name)} />
    </FormField>
  );
}

/**
 * Seeded once from the loaded row; fields without an input (the document counters among
 * them) travel along unchanged, and the store never writes the counters back.
 */
export function BusinessProfileForm({ profile }: { profile: BusinessProfile }) {
  const update = useUpdateBusinessProfile();
  const { register, control, handleSubmit } = useForm<BusinessProfile>({ defaultValues: profile });

  const onSubmit = async (values: BusinessProfile) => {
    try {
      await update.mutateAsync(values);
      toast.success("Business profile saved");
    } catch (error) {
      console.error(error);
      toast.error("Failed to save profile");
    }
  };

  const text = (label: string, name: TextFieldName, extra: Partial<ProfileTextFieldProps> = {}) => (
    <ProfileTextField label={label} name={name} register={register} {...extra} />
  );

  return (
    <form onSubmit={handleSubmit(onSubmit)} className="flex flex-col h-full max-w-6xl mx-auto">
      <SettingsHeader title="Business Profile" saveLabel="Save Changes" saving={update.isPending} />
      <div className="flex-1 overflow-auto">
        <SettingsSection title="Company Details" columns={2}>
          {text("Trading Name", "name")}
          {text("Legal Name", "legal_name")}
          {text("Registration No.", "registration_number")}
          {text("Tax No. (VAT)", "tax_number")}
          {text("Email", "email", { type: "email" })}
          {text("Phone", "phone")}
          {text("Website", "website", { wide: true })}
        </SettingsSection>

        <SettingsSection title="Address" columns={2}>
          {ADDRESS_FIELDS.map(({ name, label, wide }) => (
            // The business's first line is its street address.
            <ProfileTextField
              key={name}
              label={name === "address_line1" ? "Street Address" : label}
              name={name}
              register={register}
              wide={wide}
            />
          ))}
        </SettingsSection>

        <SettingsSection title="Banking Details" columns={2}>
          {text("Bank Name", "bank_name")}
          {text("Account Number", "bank_account_number")}
          {text("Branch Code", "bank_branch_code")}
          {text("Account Type", "bank_account_type")}
        </SettingsSection>

        <SettingsSection title="Document Defaults" columns={3} last>
          <FormField label="Currency" htmlFor="profile-default_currency">
            <Controller
              control={control}
              name="default_currency"
              render={({ field }) => (
                <ChoiceSelect
                  id="profile-default_currency"
                  choices={CURRENCY_CHOICES}
                  value={field.value}
                  fallback={DEFAULT_CURRENCY}
                  onChange={field.onChange}
                />
              )}
            />
          </FormField>
          {/* An emptied number field holds NaN, which the database refuses: the save fails, nothing changes. */}
          <FormField label="Default Tax Rate (%)" htmlFor="profile-default_tax_rate">
            <FormNumberInput id="profile-default_tax_rate" control={control} name="default_tax_rate" step={0.01} className="h-7 text-xs" />
          </FormField>
          {/* The store refuses terms beyond these; here the web view says so before anything is sent. */}
          <FormField label="Payment Terms (days)" htmlFor="profile-payment_terms_days">
            <FormNumberInput
              id="profile-payment_terms_days"
              control={control}
              name="payment_terms_days"
              min={-MAX_PAYMENT_TERMS_DAYS}
              max={MAX_PAYMENT_TERMS_DAYS}
              className="h-7 text-xs"
            />
          </FormField>
          {text("Invoice Prefix", "invoice_prefix", { mono: true })}
          {text("Quote Prefix", "quote_prefix", { mono: true })}
          {text("PO Prefix", "purchase_order_prefix", { mono: true })}
        </SettingsSection>
      </div>
    </form>
  );
}
