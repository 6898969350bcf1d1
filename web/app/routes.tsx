// The route table: one layout route with the pages inside the frame, and the two
// document previews on the whole window.
import { Fragment, type ReactNode } from "react";
import { useParams, type RouteObject } from "react-router";
import { ContactDetailPage } from "@/contacts/contact-detail-page";
import { ContactFormPage } from "@/contacts/contact-form-page";
import { ContactListPage } from "@/contacts/contact-list-page";
import { DashboardPage } from "@/dashboard/dashboard-page";
import { InvoicePreviewPage } from "@/documents/invoice-preview-page";
import { QuotePreviewPage } from "@/documents/quote-preview-page";
import { InvoiceDetailPage } from "@/invoices/invoice-detail-page";
import { InvoiceFormPage } from "@/invoices/invoice-form-page";
import { InvoicesPage } from "@/invoices/invoices-page";
import { CategoriesPage } from "@/products/categories-page";
import { ProductDetailPage } from "@/products/product-detail-page";
import { ProductFormPage } from "@/products/product-form-page";
import { ProductsPage } from "@/products/products-page";
import { ExpenseDetailPage } from "@/purchasing/expense-detail-page";
import { ExpensesPage } from "@/purchasing/expenses-page";
import { PurchaseOrderDetailPage } from "@/purchasing/purchase-order-detail-page";
import { PurchaseOrdersPage } from "@/purchasing/purchase-orders-page";
import { QuoteDetailPage } from "@/quotes/quote-detail-page";
import { QuoteFormPage } from "@/quotes/quote-form-page";
import { QuotesPage } from "@/quotes/quotes-page";
import { AppSettingsPage } from "@/settings/app-settings-page";
import { BusinessProfilePage } from "@/settings/business-profile-page";
import { AppLayout } from "./app-layout";
import { RouteErrorScreen } from "./route-error-screen";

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
