// Pagination as the build changes it (vite.config.ts, reactPdfBoundedRelayout): after a
// page break only what can reach the next page is laid out. Long flows keep the renderer's
// rules: every row once and in order, a forced break starts a page, a heading keeps the
// presence it asks for, a row that may not wrap stays whole, and the children the change
// leaves to the renderer's own way (fixed in the flow, absolutely placed, negative margins)
// print where the renderer puts them.
import type { ReactElement } from "react";
import { describe, expect, it } from "vitest";
import { Document, Page, Text, View } from "@react-pdf/renderer";
import { readPdf } from "@/test/pdf-test-kit";

const ROWS = 300;
const row = (n: number, extra: object = {}) => (
  <Text key={n} style={{ fontSize: 12, marginBottom: 8 }} {...extra}>{`Row ${n}`}</Text>
);
// Every seventh row wraps over three lines and may not be split.
const tall = (n: number) => (
  <Text key={n} wrap={false} style={{ fontSize: 12, marginBottom: 8, width: 60 }}>{`Row ${n} wraps over three lines`}</Text>
);

/** The rows each page prints, by number, in the order printed. */
const rowsByPage = (text: string[]) => text.map((page) => [...page.matchAll(/Row (\d+)/g)].map((match) => Number(match[1])));

async function paginate(children: ReactElement | ReactElement[]) {
  const pdf = await readPdf(
    <Document>
      <Page size="A4" style={{ padding: 40 }}>
        {children}
      </Page>
    </Document>,
  );
  return { pdf, pages: rowsByPage(pdf.text) };
}

const numbers = (count: number) => Array.from({ length: count }, (_, index) => index + 1);

// Each case lays out a few hundred rows.
describe("a long flow", { timeout: 60000 }, () => {
  it.each([
    ["rows of one line", numbers(ROWS).map((n) => row(n))],
    ["rows of three lines among them, which may not wrap", numbers(ROWS).map((n) => (n % 7 ? row(n) : tall(n)))],
    ["rows in boxes", numbers(ROWS).map((n) => <View key={n} style={{ paddingVertical: 4 }}>{row(n)}</View>)],
    ["a fixed header in the flow", [<Text key="h" fixed style={{ fontSize: 14, marginBottom: 10 }}>Header</Text>, ...numbers(ROWS).map((n) => row(n))]],
    ["negative margins", numbers(ROWS).map((n) => row(n, n % 10 ? {} : { style: { fontSize: 12, marginTop: -4, marginBottom: 8 } }))],
    ["an absolutely placed box in the flow", [...numbers(ROWS).map((n) => row(n)), <Text key="a" style={{ position: "absolute", top: 300, left: 300 }}>Placed</Text>]],
  ])("with %s prints every row once, in order, over many pages", async (_name, children) => {
    const { pdf, pages } = await paginate(children);
    expect(pdf.pages).toBeGreaterThan(5);
    expect(pages.flat()).toEqual(numbers(ROWS));
    // A page holds rows: none is left empty by a break.
    for (const page of pages) expect(page.length).toBeGreaterThan(0);
  });

  it("keeps a three-line row that may not wrap whole on one page", async () => {
    const { pdf } = await paginate(numbers(ROWS).map((n) => (n % 7 ? row(n) : tall(n))));
    const pages = pdf.text.map((page) => page.replace(/\s+/g, " "));
    for (let n = 7; n <= ROWS; n += 7) {
      expect(pages.filter((page) => page.includes(`Row ${n} wraps over three lines`)), `row ${n}`).toHaveLength(1);
    }
  });

  it("prints a fixed header in the flow on every page", async () => {
    const { pdf } = await paginate([<Text key="h" fixed style={{ fontSize: 14, marginBottom: 10 }}>Header</Text>, ...numbers(ROWS).map((n) => row(n))]);
    for (const page of pdf.text) expect(page).toContain("Header");
  });

  it("starts a page at a forced break", async () => {
    const breaks = [100, 101, 220];
    const { pages } = await paginate(numbers(ROWS).map((n) => row(n, breaks.includes(n) ? { break: true } : {})));
    for (const n of breaks) expect(pages.some((page) => page[0] === n), `row ${n} opens a page`).toBe(true);
    expect(pages.flat()).toEqual(numbers(ROWS));
  });

  it("moves a heading to the next page rather than leave it without the presence it asks for", async () => {
    const children = numbers(ROWS).flatMap((n) =>
      n % 25 === 1 ? [<Text key={`h${n}`} minPresenceAhead={60} style={{ fontSize: 14, marginBottom: 6 }}>{`Heading ${n}`}</Text>, row(n)] : [row(n)],
    );
    const { pdf, pages } = await paginate(children);
    expect(pages.flat()).toEqual(numbers(ROWS));
    for (const [index, page] of pdf.text.entries()) {
      const headings = [...page.matchAll(/Heading (\d+)/g)].map((match) => Number(match[1]));
      // The rows that follow a heading print beside it.
      for (const heading of headings) expect(pages[index], `heading ${heading}`).toEqual(expect.arrayContaining([heading, heading + 1, heading + 2]));
    }
  });
});
