import { useEffect } from "react";
import { Controller, useForm, useWatch } from "react-hook-form";
import { useLocation, useParams } from "react-router";
import { Copy } from "lucide-react";
import { ADDRESS_FIELDS, ADDRESS_FIELD_NAMES, shippingField } from "@/data";
import {
  Button,
  FormField,
  FormNumberInput,
  FormPageHeader,
  Input,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  RECORD_PAGE_CLASSES,
  RecordSection,
  Textarea,
  cn,
  useRecordForm,
} from "@/ui";
import { displayNameCandidate, displayNameForSave, savedContactPath } from "./contact-display";
import { useContact, useCreateContact, useUpdateContact } from "./hooks";
import { CONTACT_DEFAULTS } from "./repository";
import type { Contact, ContactFields, ContactRole } from "./types";

/** The form holds the writable fields; on edit it holds the whole loaded row. */
type ContactFormValues = ContactFields & Partial<Contact>;

function initialValues(role: ContactRole): ContactFormValues {
  return { ...CONTACT_DEFAULTS, role, is_archived: 0 };
}

/** The fields whose edits propose a new display name. */
const NAME_FIELDS: ReadonlySet<string> = new Set(["company_name", "first_name", "last_name"]);

const BILLING_TO_SHIPPING = ADDRESS_FIELD_NAMES.map((field) => [field, shippingField(field)] as const);

export function ContactFormPage({ defaultRole = "client" }: { defaultRole?: ContactRole }) {
  const { id } = useParams();
  const { pathname } = useLocation();
  const editId = id && id !== "new" ? id : undefined;
  // A new path is a new form: nothing typed carries over from another contact's form.
  return <ContactForm key={pathname} editId={editId} defaultRole={defaultRole} />;
}

function ContactForm({ editId, defaultRole }: { editId?: string; defaultRole: ContactRole }) {
  const { data: loaded, isSuccess: readDone } = useContact(editId);
  const createContact = useCreateContact();
  const updateContact = useUpdateContact();

  const form = useForm<ContactFormValues>({ defaultValues: initialValues(defaultRole) });
  const { register, control, setValue, getValues, handleSubmit, reset, watch } = form;

  const record = useRecordForm({
    editId,
    loaded,
    readDone,
    apply: reset,
    create: (data: ContactFormValues) => createContact.mutateAsync(data),
    update: (id, data) => updateContact.mutateAsync({ id, data }),
    savedPath: (id, data) => savedContactPath(data.role, id),
    texts: { created: "Contact created", updated: "Contact updated", failed: "Failed to save contact" },
  });

  // The display name follows the company or the person's names when the user edits one of
  // them. Filling the form from the stored row is no edit: a display name typed by hand
  // stays as stored. Only input events carry a `type`; reset and setValue do not.
  useEffect(() => {
    const { unsubscribe } = watch((values, { name, type }) => {
      if (!type || !name || !NAME_FIELDS.has(name)) return;
      const candidate = displayNameCandidate({
        company_name: values.company_name ?? "",
        first_name: values.first_name ?? "",
        last_name: values.last_name ?? "",
      });
      if (candidate) setValue("display_name", candidate);
    });
    return unsubscribe;
  }, [watch, setValue]);

  const [displayName, role, sameAsBilling] = useWatch({
    control,
    name: ["display_name", "role", "shipping_same_as_billing"],
  });

  const { isNew } = record;
  const title = isNew ? (role === "supplier" ? "New Supplier" : "New Customer") : displayName || "Edit Contact";

  const onSubmit = (values: ContactFormValues) => record.save({ ...values, display_name: displayNameForSave(values) });

  const copyFromBilling = () => {
    for (const [from, to] of BILLING_TO_SHIPPING) setValue(to, getValues(from));
  };

  return (
    <form
      autoComplete="off"
      onSubmit={handleSubmit(onSubmit)}
      className={RECORD_PAGE_CLASSES}
    >
      <FormPageHeader
        title={title}
        submitLabel={isNew ? "Create Contact" : "Save Changes"}
        saving={record.saving}
        disabled={!record.canSave}
      />

      <RecordSection title="Contact Identity" columns={3}>
        <FormField label="Role" htmlFor="contact-role" {...FIELD_LOOK}>
          <Controller
            control={control}
            name="role"
            render={({ field }) => (
              <Select value={field.value} onValueChange={field.onChange}>
                <SelectTrigger id="contact-role" className="w-full">
                  <SelectValue />
                </SelectTrigger>
                <SelectContent>
                  <SelectItem value="client">Client (Customer)</SelectItem>
                  <SelectItem value="supplier">Supplier</SelectItem>
                  <SelectItem value="both">Both</SelectItem>
                </SelectContent>
              </Select>
            )}
          />
        </FormField>
        <TextField label="Display Name" name="display_name" placeholder="Auto-generated" register={register} />
        <TextField label="Company Name" name="company_name" register={register} />
        <TextField label="First Name" name="first_name" register={register} />
        <TextField label="Last Name" name="last_name" register={register} />
        <TextField label="Their Account No." name="reference_code" placeholder="Their ref for you" register={register} />
      </RecordSection>

      <RecordSection title="Contact Details" columns={4}>
        <TextField label="Email" name="email" type="email" className="col-span-2" register={register} />
        <TextField label="Phone" name="phone" register={register} />
        <TextField label="Mobile" name="mobile" register={register} />
        <TextField label="Website" name="website" className="col-span-2" register={register} />
        <TextField label="VAT Number" name="vat_number" register={register} />
        <TextField label="Tags" name="tags" placeholder="vip, monthly" register={register} />
      </RecordSection>

      <RecordSection title="Financial Defaults" columns={4}>
        <FormField label="Payment Terms" htmlFor="contact-payment_terms_days" {...FIELD_LOOK}>
          {/* An emptied field holds NaN, which the database refuses: the save fails, nothing changes. */}
          <FormNumberInput id="contact-payment_terms_days" control={control} name="payment_terms_days" />
        </FormField>
      </RecordSection>

      <RecordSection title="Billing Address" columns={4}>
        <AddressTextFields register={register} />
      </RecordSection>

      <RecordSection
        title="Shipping Address"
        columns={4}
        header={
          <div className="flex items-center justify-between gap-4">
            <span>Shipping Address</span>
            <div className="flex items-center gap-3 normal-case tracking-normal">
              <Button type="button" variant="ghost" size="sm" className="h-6 px-2 text-xs" onClick={copyFromBilling}>
                <Copy className="size-3" />
                Copy from billing
              </Button>
              <label className="flex items-center gap-1.5 text-xs font-medium">
                <input
                  type="checkbox"
                  name="shipping_same_as_billing"
                  checked={sameAsBilling === 1}
                  onChange={(event) => setValue("shipping_same_as_billing", event.target.checked ? 1 : 0)}
                />
                Same as billing
              </label>
            </div>
          </div>
        }
      >
        {sameAsBilling !== 1 && <AddressTextFields register={register} shipping />}
      </RecordSection>

      <RecordSection title="Notes" columns={null}>
        <Textarea
          id="contact-notes"
          className="min-h-24"
          placeholder="Internal notes about this contact…"
          {...register("notes")}
        />
      </RecordSection>
    </form>
  );
}

const FIELD_LOOK = { className: "gap-1.5", labelClassName: "tracking-wider" } as const;

type TextFieldName = Exclude<keyof ContactFields, "role" | "shipping_same_as_billing" | "payment_terms_days">;

/** The address's fields, billing or shipping, as ADDRESS_FIELDS lists them. */
function AddressTextFields({
  register,
  shipping = false,
}: {
  register: ReturnType<typeof useForm<ContactFormValues>>["register"];
  shipping?: boolean;
}) {
  return ADDRESS_FIELDS.map(({ name, label, wide }) => {
    const field = shipping ? shippingField(name) : name;
    return <TextField key={field} label={label} name={field} className={wide ? "col-span-4" : undefined} register={register} />;
  });
}

function TextField({
  label,
  name,
  type = "text",
  placeholder,
  className,
  register,
}: {
  label: string;
  name: TextFieldName;
  type?: "text" | "email";
  placeholder?: string;
  className?: string;
  register: ReturnType<typeof useForm<ContactFormValues>>["register"];
}) {
  const id = `contact-${name}`;
  return (
    <FormField label={label} htmlFor={id} {...FIELD_LOOK} className={cn(FIELD_LOOK.className, className)}>
      <Input id={id} type={type} placeholder={placeholder} {...register(name)} />
    </FormField>
  );
}
