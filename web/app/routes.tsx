// The route table: one layout route with the pages inside the frame, and the two
// document previews on the whole window. The dashboard is part of the start-up script;
// every other page is a chunk of its own, fetched on its first visit (or ahead of it,
// see `preloadPages`). The frame's Suspense boundaries keep the page on screen while
// the next one loads: navigations are transitions, so nothing blanks or flashes.
import { Fragment, Suspense, lazy, type ComponentType, type ReactNode } from "react";
import { Outlet, useParams, type RouteObject } from "react-router";
import { DashboardPage } from "@/dashboard/dashboard-page";
import { AppLayout } from "./app-layout";
import { RouteErrorScreen } from "./route-error-screen";

const pageLoads: (() => Promise<unknown>)[] = [];

/** The page exported as `name` by the module `load` imports, loaded when first drawn. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
function lazyPage<M extends Record<K, ComponentType<any>>, K extends keyof M>(load: () => Promise<M>, name: K) {
  pageLoads.push(load);
  return lazy(async () => ({ default: (await load())[name] }));
}

const ContactDetailPage = lazyPage(() => import("@/contacts/contact-detail-page"), "ContactDetailPage");
const ContactFormPage = lazyPage(() => import("@/contacts/contact-form-page"), "ContactFormPage");
const ContactListPage = lazyPage(() => import("@/contacts/contact-list-page"), "ContactListPage");
const InvoicePreviewPage = lazyPage(() => import("@/printing/invoice-preview-page"), "InvoicePreviewPage");
const QuotePreviewPage = lazyPage(() => import("@/printing/quote-preview-page"), "QuotePreviewPage");
const InvoiceDetailPage = lazyPage(() => import("@/invoices/invoice-detail-page"), "InvoiceDetailPage");
const InvoiceFormPage = lazyPage(() => import("@/invoices/invoice-form-page"), "InvoiceFormPage");
const InvoicesPage = lazyPage(() => import("@/invoices/invoices-page"), "InvoicesPage");
const CategoriesPage = lazyPage(() => import("@/products/categories-page"), "CategoriesPage");
const ProductDetailPage = lazyPage(() => import("@/products/product-detail-page"), "ProductDetailPage");
const ProductFormPage = lazyPage(() => import("@/products/product-form-page"), "ProductFormPage");
const ProductsPage = lazyPage(() => import("@/products/products-page"), "ProductsPage");
const ExpenseDetailPage = lazyPage(() => import("@/purchasing/expense-detail-page"), "ExpenseDetailPage");
const ExpensesPage = lazyPage(() => import("@/purchasing/expenses-page"), "ExpensesPage");
const PurchaseOrderDetailPage = lazyPage(() => import("@/purchasing/purchase-order-detail-page"), "PurchaseOrderDetailPage");
const PurchaseOrdersPage = lazyPage(() => import("@/purchasing/purchase-orders-page"), "PurchaseOrdersPage");
const QuoteDetailPage = lazyPage(() => import("@/quotes/quote-detail-page"), "QuoteDetailPage");
const QuoteFormPage = lazyPage(() => import("@/quotes/quote-form-page"), "QuoteFormPage");
const QuotesPage = lazyPage(() => import("@/quotes/quotes-page"), "QuotesPage");
const AppSettingsPage = lazyPage(() => import("@/settings/app-settings-page"), "AppSettingsPage");
const BusinessProfilePage = lazyPage(() => import("@/settings/business-profile-page"), "BusinessProfilePage");

/** Fetches and evaluates every page's chunk, so that no later first visit waits for one. */
export async function preloadPages(): Promise<void> {
  await Promise.all(pageLoads.map((load) => load()));
}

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
    // Above the frame and the previews alike, so that it is always on screen already;
    // its error screen serves every route below.
    element: (
      <Suspense fallback={null}>
        <Outlet />
      </Suspense>
    ),
    errorElement: <RouteErrorScreen />,
    children: [
      {
        path: "/",
        element: <AppLayout />,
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
      { path: "/invoices/:id/preview", element: <InvoicePreviewPage /> },
      { path: "/quotes/:id/preview", element: <QuotePreviewPage /> },
    ],
  },
];
