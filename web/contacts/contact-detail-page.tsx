import type { ReactNode } from "react";
import { Link, useLocation, useParams } from "react-router";
import { ArrowLeft, SquarePen } from "lucide-react";
import { Badge, Button, Card, CardContent, CenteredText } from "@/ui";
import { contactBasePath, roleLabel, splitTags } from "./contact-display";
import { useContact } from "./hooks";
import { ReadOnlyField } from "@/ui";
import { SectionHeader } from "@/ui";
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
    <div className="mx-auto flex w-full max-w-6xl flex-col gap-4 p-6">
      <Link
        to={basePath}
        className="flex w-fit items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground"
      >
        <ArrowLeft className="size-4" />
        {basePath === "/suppliers" ? "Suppliers" : "Customers"}
      </Link>

      <Card className="py-4">
        <CardContent className="flex items-center justify-between gap-4">
          <div className="min-w-0">
            <h1 className="truncate text-xl font-semibold">{contact.display_name}</h1>
            <div className="mt-1 flex flex-wrap items-center gap-3 text-xs text-muted-foreground">
              {contact.reference_code && <span className="font-mono">{contact.reference_code}</span>}
              {contact.email && <span>{contact.email}</span>}
              {phone && <span>{phone}</span>}
            </div>
          </div>
          <div className="flex shrink-0 items-center gap-2">
            <Badge variant="outline">{roleLabel(contact.role)}</Badge>
            {contact.is_archived ? <Badge variant="secondary">Archived</Badge> : <Badge variant="default">Active</Badge>}
            <Button variant="outline" size="sm" className="h-7 text-xs" asChild>
              <Link to={`${basePath}/${contact.id}/edit`}>
                <SquarePen className="size-3.5" />
                Edit
              </Link>
            </Button>
          </div>
        </CardContent>
      </Card>

      <DetailSection title="Contact Identity">
        <ReadOnlyField label="Display Name" value={contact.display_name} className="col-span-2" />
        <ReadOnlyField label="Company Name" value={contact.company_name} className="col-span-2" />
        <ReadOnlyField label="First Name" value={contact.first_name} />
        <ReadOnlyField label="Last Name" value={contact.last_name} />
        <ReadOnlyField label="Role" value={roleLabel(contact.role)} />
        <ReadOnlyField label="Their Account No." value={contact.reference_code} />
      </DetailSection>

      <DetailSection title="Contact Details">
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
      </DetailSection>

      <DetailSection title="Financial Defaults">
        <ReadOnlyField label="Payment Terms" value={`${contact.payment_terms_days} days`} />
      </DetailSection>

      <DetailSection title="Billing Address">
        <AddressFields
          line1={contact.address_line1}
          line2={contact.address_line2}
          city={contact.city}
          province={contact.province}
          postalCode={contact.postal_code}
          country={contact.country}
        />
      </DetailSection>

      <ShippingSection contact={contact} />

      <DetailSection title="Notes" grid={false}>
        <ReadOnlyField label="Notes" value={contact.notes} tall />
      </DetailSection>
    </div>
  );
}

function DetailSection({
  title,
  children,
  grid = true,
}: {
  title: string;
  children: ReactNode;
  grid?: boolean;
}) {
  return (
    <Card className="gap-0 overflow-hidden py-0" data-section={title}>
      <SectionHeader>{title}</SectionHeader>
      <div className={grid ? "grid grid-cols-4 gap-3 p-4" : "p-4"}>{children}</div>
    </Card>
  );
}

function ShippingSection({ contact }: { contact: Contact }) {
  if (contact.shipping_same_as_billing) {
    return (
      <DetailSection title="Shipping Address" grid={false}>
        <p className="text-sm text-muted-foreground">Same as billing address</p>
      </DetailSection>
    );
  }
  return (
    <DetailSection title="Shipping Address">
      <AddressFields
        line1={contact.shipping_address_line1}
        line2={contact.shipping_address_line2}
        city={contact.shipping_city}
        province={contact.shipping_province}
        postalCode={contact.shipping_postal_code}
        country={contact.shipping_country}
      />
    </DetailSection>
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
