// The renderer as the build changes it (vite.config.ts, reactPdfStaticFlow): page numbers
// in a fixed, absolutely placed footer skip the renderer's extra layouts; every other
// place of a render prop, and a page without one, keep the renderer's own way.
import { describe, expect, it } from "vitest";
import { Document, Page, Text, View } from "@react-pdf/renderer";
import { readPdf } from "@/test/pdf-test-kit";

const rows = (count: number) => Array.from({ length: count }, (_, index) => <Text key={index} style={{ fontSize: 12, marginBottom: 8 }}>{`Row ${index + 1}`}</Text>);
const pageOf = ({ pageNumber, totalPages }: { pageNumber: number; totalPages: number }) => `Page ${pageNumber} of ${totalPages}`;

describe("page numbers from a render prop", () => {
  it.each([
    ["a fixed, absolutely placed footer", true, <View fixed style={{ position: "absolute", bottom: 20, left: 40 }}><Text render={pageOf} /></View>],
    ["a fixed footer in the flow", true, <View fixed><Text render={pageOf} /></View>],
    // In the flow it prints once, where the flow ends.
    ["the flow itself", false, <Text render={pageOf} />],
  ])("in %s: every row prints; the number on every page: %s", async (_where, everyPage, numbers) => {
    const pdf = await readPdf(
      <Document>
        <Page size="A4" style={{ padding: 40 }}>
          {rows(120)}
          {numbers}
        </Page>
      </Document>,
    );
    expect(pdf.pages).toBeGreaterThanOrEqual(3);
    const all = pdf.text.join("\n");
    for (let n = 1; n <= 120; n++) expect(all).toContain(`Row ${n}\n`);
    const numbered = pdf.text.filter((page, index) => page.includes(`Page ${index + 1} of ${pdf.pages}`));
    expect(numbered.length).toBe(everyPage ? pdf.pages : 1);
  });
});
