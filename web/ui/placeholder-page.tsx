// Stands in for a page that has not been built yet, so that its route resolves.
export function PlaceholderPage({ title }: { title: string }) {
  return (
    <div data-placeholder-page={title} className="flex h-full flex-col items-center justify-center gap-2 text-center">
      <h2 className="text-lg font-semibold text-foreground">{title}</h2>
      <p className="text-sm text-muted-foreground">This page is not available yet.</p>
    </div>
  );
}
