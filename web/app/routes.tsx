// The route table: one layout route with the pages inside the frame, and the two
// document previews on the whole window.
import { Fragment, type ReactNode } from "react";
import { useParams, type RouteObject } from "react-router";
import { ContactDetailPage } from "@/contacts/ContactDetailPage";
import { ContactFormPage } from "@/contacts/ContactFormPage";
import { ContactListPage } from "@/contacts/ContactListPage";
import { DashboardPage } from "@/dashboard/DashboardPage";
import { InvoicePreviewPage } from "@/documents/InvoicePreviewPage";
import { QuotePreviewPage } from "@/documents/QuotePreviewPage";
import { InvoiceDetailPage } from "@/invoices/InvoiceDetailPage";
import { InvoiceFormPage } from "@/invoices/InvoiceFormPage";
import { InvoicesPage } from "@/invoices/InvoicesPage";
import { CategoriesPage } from "@/products/CategoriesPage";
import { ProductDetailPage } from "@/products/ProductDetailPage";
import { ProductFormPage } from "@/products/ProductFormPage";
import { ProductsPage } from "@/products/ProductsPage";
import { ExpenseDetailPage } from "@/purchasing/ExpenseDetailPage";
import { ExpensesPage } from "@/purchasing/ExpensesPage";
import { PurchaseOrderDetailPage } from "@/purchasing/PurchaseOrderDetailPage";
import { PurchaseOrdersPage } from "@/purchasing/PurchaseOrdersPage";
import { QuoteDetailPage } from "@/quotes/QuoteDetailPage";
import { QuoteFormPage } from "@/quotes/QuoteFormPage";
import { QuotesPage } from "@/quotes/QuotesPage";
import { AppSettingsPage } from "@/settings/AppSettingsPage";
import { BusinessProfilePage } from "@/settings/BusinessProfilePage";
import { AppLayout } from "./AppLayout";
import { RouteErrorScreen } from "./RouteErrorScreen";

// A page opened for another record starts afresh, as if it had been left and reopened.
function PerRecord({ children }: { children: ReactNode }) {
  const { id } = useParams();
  return <Fragment key={id}>{children}</Fragment>;
}

// Each route gets its own key, so moving between two routes that show the same
// component (customers and suppliers, new and edit) mounts it anew.
function page(path: string, element: ReactNode): RouteObject {
  const keyed = <Fragment key={path}>{element}</Fragment>;
  return { path, element: path.includes(":id") ? <PerRecord key={path}>{keyed}</PerRecord> : keyed };
}

export const routes: RouteObject[] = [
  {
    path: "/",
    element: <AppLayout />,
    errorElement: <RouteErrorScreen />,
    children: [
      { index: true, element: <DashboardPage /> },
      page("customers", <ContactListPage role="client" />),
      page("customers/new", <ContactFormPage defaultRole="client" />),
      page("customers/:id", <ContactDetailPage />),
      page("customers/:id/edit", <ContactFormPage />),
      page("suppliers", <ContactListPage role="supplier" />),
      page("suppliers/new", <ContactFormPage defaultRole="supplier" />),
      page("suppliers/:id", <ContactDetailPage />),
      page("suppliers/:id/edit", <ContactFormPage />),
      page("invoices", <InvoicesPage />),
      page("invoices/new", <InvoiceFormPage />),
      page("invoices/:id", <InvoiceDetailPage />),
      page("invoices/:id/edit", <InvoiceFormPage />),
      page("quotes", <QuotesPage />),
      page("quotes/new", <QuoteFormPage />),
      page("quotes/:id", <QuoteDetailPage />),
      page("quotes/:id/edit", <QuoteFormPage />),
      page("purchase-orders", <PurchaseOrdersPage />),
      page("purchase-orders/:id", <PurchaseOrderDetailPage />),
      page("expenses", <ExpensesPage />),
      page("expenses/:id", <ExpenseDetailPage />),
      page("products", <ProductsPage />),
      page("products/new", <ProductFormPage />),
      page("products/:id", <ProductDetailPage />),
      page("products/:id/edit", <ProductFormPage />),
      page("categories", <CategoriesPage />),
      page("settings/business-profile", <BusinessProfilePage />),
      page("settings/app", <AppSettingsPage />),
    ],
  },
  { path: "/invoices/:id/preview", element: <InvoicePreviewPage />, errorElement: <RouteErrorScreen /> },
  { path: "/quotes/:id/preview", element: <QuotePreviewPage />, errorElement: <RouteErrorScreen /> },
];
