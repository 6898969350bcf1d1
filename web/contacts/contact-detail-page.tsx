import { useLocation, useParams } from "react-router";
import { Badge, CenteredText, DetailPageHeader, RECORD_PAGE_CLASSES, RecordSection } from "@/ui";
import { contactBasePath, roleLabel, splitTags } from "./contact-display";
import { useContact } from "./hooks";
import { ReadOnlyField } from "@/ui";
import type { Contact } from "./types";

export function ContactDetailPage() {
  const { id } = useParams();
  const { pathname } = useLocation();
  const basePath = contactBasePath(pathname);
  const { data: contact, isLoading } = useContact(id);

  if (isLoading) return <CenteredText>Loading…</CenteredText>;
  if (!contact) return <CenteredText>Contact not found</CenteredText>;

  const phone = contact.phone || contact.mobile;
  const tags = splitTags(contact.tags);

  return (
    <div className={RECORD_PAGE_CLASSES}>
      <DetailPageHeader
        backTo={basePath}
        backLabel={basePath === "/suppliers" ? "Suppliers" : "Customers"}
        title={contact.display_name}
        details={
          <>
            {contact.reference_code && <span className="font-mono">{contact.reference_code}</span>}
            {contact.email && <span>{contact.email}</span>}
            {phone && <span>{phone}</span>}
          </>
        }
        badges={
          <Badge variant="outline">{roleLabel(contact.role)}</Badge>
        }
        archived={Boolean(contact.is_archived)}
        editTo={`${basePath}/${contact.id}/edit`}
      />

      <RecordSection title="Contact Identity">
        <ReadOnlyField label="Display Name" value={contact.display_name} className="col-span-2" />
        <ReadOnlyField label="Company Name" value={contact.company_name} className="col-span-2" />
        <ReadOnlyField label="First Name" value={contact.first_name} />
        <ReadOnlyField label="Last Name" value={contact.last_name} />
        <ReadOnlyField label="Role" value={roleLabel(contact.role)} />
        <ReadOnlyField label="Their Account No." value={contact.reference_code} />
      </RecordSection>

      <RecordSection title="Contact Details">
        <ReadOnlyField label="Email" value={contact.email} className="col-span-2" />
        <ReadOnlyField label="Phone" value={contact.phone} />
        <ReadOnlyField label="Mobile" value={contact.mobile} />
        <ReadOnlyField label="Website" value={contact.website} className="col-span-2" />
        <ReadOnlyField label="VAT Number" value={contact.vat_number} />
        <ReadOnlyField
          label="Tags"
          value={
            tags.length > 0 ? (
              <span className="flex gap-1">
                {tags.map((tag, index) => (
                  <Badge key={index} variant="secondary" className="h-4 px-1.5 text-[10px]">
                    {tag}
                  </Badge>
                ))}
              </span>
            ) : null
          }
        />
      </RecordSection>

      <RecordSection title="Financial Defaults">
        <ReadOnlyField label="Payment Terms" value={`${contact.payment_terms_days} days`} />
      </RecordSection>

      <RecordSection title="Billing Address">
        <AddressFields
          line1={contact.address_line1}
          line2={contact.address_line2}
          city={contact.city}
          province={contact.province}
          postalCode={contact.postal_code}
          country={contact.country}
        />
      </RecordSection>

      <ShippingSection contact={contact} />

      <RecordSection title="Notes" columns={null}>
        <ReadOnlyField label="Notes" value={contact.notes} tall />
      </RecordSection>
    </div>
  );
}

function ShippingSection({ contact }: { contact: Contact }) {
  if (contact.shipping_same_as_billing) {
    return (
      <RecordSection title="Shipping Address" columns={null}>
        <p className="text-sm text-muted-foreground">Same as billing address</p>
      </RecordSection>
    );
  }
  return (
    <RecordSection title="Shipping Address">
      <AddressFields
        line1={contact.shipping_address_line1}
        line2={contact.shipping_address_line2}
        city={contact.shipping_city}
        province={contact.shipping_province}
        postalCode={contact.shipping_postal_code}
        country={contact.shipping_country}
      />
    </RecordSection>
  );
}

function AddressFields(address: {
  line1: string;
  line2: string;
  city: string;
  province: string;
  postalCode: string;
  country: string;
}) {
  return (
    <>
      <ReadOnlyField label="Address Line 1" value={address.line1} className="col-span-4" />
      <ReadOnlyField label="Address Line 2" value={address.line2} className="col-span-4" />
      <ReadOnlyField label="City" value={address.city} />
      <ReadOnlyField label="Province" value={address.province} />
      <ReadOnlyField label="Postal Code" value={address.postalCode} />
      <ReadOnlyField label="Country" value={address.country} />
    </>
  );
}
