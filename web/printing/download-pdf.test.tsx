// Saving a PDF, step by step: the dialog's proposal, cancel, the bytes written, the
// toasts, and every failure ending in one error toast. The native dialog and file write
// are stood in for here; the end-to-end tests drive the real ones.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { toast } from "@/ui";
import { PDF_FAILED, PDF_MAKING, downloadPdf, shownWhileRunning } from "./download-pdf";
import { WORKED_ITEMS, business, invoiceData, quoteData, storedLine } from "@/test/pdf-test-kit";

type Call = { command: string; args: Record<string, unknown>; body?: unknown };
let calls: Call[] = [];
let answers: Partial<Record<string, () => Promise<unknown>>> = {};
const realBridge = globalThis.__webshell;
const gives = (value: unknown) => (): Promise<unknown> => Promise.resolve(value);
const fails = (error: unknown) => (): Promise<unknown> => Promise.reject(error);

beforeEach(() => {
  calls = [];
  answers = {};
  globalThis.__webshell = {
    invoke: (command, args = {}, body) => {
      calls.push({ command, args, body });
      const answer = answers[command];
      return answer ? answer() : Promise.reject(new Error(`unexpected ${command}`));
    },
  };
  vi.spyOn(toast, "success").mockImplementation(() => 0);
  vi.spyOn(toast, "error").mockImplementation(() => 0);
  vi.spyOn(toast, "loading").mockImplementation(() => "making");
  vi.spyOn(toast, "dismiss").mockImplementation(() => "making");
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  globalThis.__webshell = realBridge;
  vi.restoreAllMocks();
});

const request = { kind: "invoice" as const, props: { invoice: invoiceData({ number: "INV/7" }), items: WORKED_ITEMS, business: business() } };

describe("downloadPdf", () => {
  it("proposes the safe name with the PDF filter, writes the PDF's bytes and names the stored number", async () => {
    answers["plugin:dialog|save"] = async () => "/home/user/chosen.pdf";
    answers["plugin:fs|write_file"] = async () => null;
    await downloadPdf("INV/7", request);
    expect(calls.map((call) => call.command)).toEqual(["plugin:dialog|save", "plugin:fs|write_file"]);
    expect(calls[0].args).toEqual({ options: { defaultPath: "INV-7.pdf", filters: [{ name: "PDF", extensions: ["pdf"] }] } });
    expect(calls[1].args).toEqual({ path: "/home/user/chosen.pdf" });
    const bytes = calls[1].body as Uint8Array;
    expect(new TextDecoder().decode(bytes.subarray(0, 5))).toBe("%PDF-");
    expect(toast.success).toHaveBeenCalledWith("PDF saved — INV/7.pdf");
    expect(toast.error).not.toHaveBeenCalled();
  });

  // The render runs while the dialog is open; a cancelled dialog drops its outcome.
  it.each([
    ["renders", request],
    // No business profile: the document cannot be built.
    ["fails to render", { ...request, props: { ...request.props, business: null as never } }],
  ])("a cancelled dialog writes nothing and says nothing when the document %s", async (_name, given) => {
    answers["plugin:dialog|save"] = async () => null;
    await downloadPdf("INV/7", given);
    expect(calls.map((call) => call.command)).toEqual(["plugin:dialog|save"]);
    expect(toast.success).not.toHaveBeenCalled();
    expect(toast.error).not.toHaveBeenCalled();
    expect(console.error).not.toHaveBeenCalled();
  });

  it.each([
    ["the dialog fails", { "plugin:dialog|save": fails(new Error("no display")) }],
    ["the write is refused", { "plugin:dialog|save": gives("/x.pdf"), "plugin:fs|write_file": fails("forbidden path: /x.pdf") }],
  ])("when %s: the error is logged and one error toast shows", async (_name, given) => {
    answers = given;
    await downloadPdf("INV/7", request);
    expect(console.error).toHaveBeenCalledTimes(1);
    expect(toast.error).toHaveBeenCalledWith(PDF_FAILED);
    expect(toast.success).not.toHaveBeenCalled();
  });

  it("when the render fails: logged, one error toast, nothing written", async () => {
    answers["plugin:dialog|save"] = async () => "/x.pdf";
    answers["plugin:fs|write_file"] = async () => null;
    // No business profile: the document cannot be built.
    const broken = { ...request, props: { ...request.props, business: null as never } };
    await downloadPdf("INV/7", broken);
    expect(calls.map((call) => call.command)).toEqual(["plugin:dialog|save"]);
    expect(toast.error).toHaveBeenCalledWith(PDF_FAILED);
  });

  it("refuses text no font of the PDF has before the dialog opens, naming each field and its characters", async () => {
    const props = {
      ...request.props,
      invoice: invoiceData({ contact_name: "Sunny 🎈 Café 🎈", notes: "Thanks\n🎉" }),
      items: [storedLine("Ramen 🍜 ×2", 1, 10), ...WORKED_ITEMS],
    };
    await downloadPdf("INV-7", { kind: "invoice", props });
    expect(calls).toEqual([]);
    expect(toast.error).toHaveBeenCalledTimes(1);
    expect(toast.error).toHaveBeenCalledWith("Cannot print these characters in a PDF. Customer: 🎈; Notes: 🎉; Line 1 description: 🍜");
  });

  // Another program's or an older build's figures, as the SQL plugin hands them on
  // (an infinity arrives as null).
  it.each([
    ["a text price", { unit_price: "abc" }, 'Line 2 (Widget): unit price'],
    ["a text NaN quantity", { quantity: "NaN" }, "Line 2 (Widget): quantity"],
    ["an infinite discount and a 309-digit VAT rate", { discount_percent: null, tax_rate: 1e308 }, "Line 2 (Widget): line discount, VAT rate"],
  ])("refuses a document with %s before the dialog opens, naming the line", async (_name, bad, named) => {
    const props = { ...request.props, items: [WORKED_ITEMS[0], { ...storedLine("Widget", 1, 10, { index: 1 }), ...bad } as never, WORKED_ITEMS[1]] };
    await downloadPdf("INV-7", { kind: "invoice", props });
    expect(calls).toEqual([]);
    expect(toast.error).toHaveBeenCalledTimes(1);
    expect(toast.error).toHaveBeenCalledWith(`Cannot make a PDF: a stored figure cannot be read. Correct it first. ${named}`);
  });

  it("refuses a quote whose stored discount cannot be read, and names every line to correct", async () => {
    const props = {
      quote: { ...quoteData(), discount_percent: "abc" as never },
      items: [{ ...storedLine("", 1, 10), quantity: 9e999 }, ...WORKED_ITEMS.map((item) => ({ ...item, sort_order: 1 }))],
      business: business(),
    };
    await downloadPdf("QUO-7", { kind: "quote", props });
    expect(calls).toEqual([]);
    expect(toast.error).toHaveBeenCalledWith("Cannot make a PDF: a stored figure cannot be read. Correct it first. Line 1: quantity; Discount");
  });

  it("lets through Chinese, Japanese, Korean and the other scripts the embedded fonts print", async () => {
    answers["plugin:dialog|save"] = async () => null;
    const props = { ...request.props, invoice: invoiceData({ contact_name: "山田商事株式会社 대한상사 北京 Ольга Łódź ≥ ✓" }) };
    await downloadPdf("INV-7", { kind: "invoice", props });
    expect(calls.map((call) => call.command)).toEqual(["plugin:dialog|save"]);
    expect(toast.error).not.toHaveBeenCalled();
  });

  it("says it is making the PDF while a render outlasts the dialog, until the file is written", async () => {
    const order: string[] = [];
    answers["plugin:dialog|save"] = async () => "/x.pdf";
    answers["plugin:fs|write_file"] = async () => void order.push("write");
    vi.mocked(toast.loading).mockImplementation((text) => (order.push(`shown ${String(text)}`), "making"));
    vi.mocked(toast.dismiss).mockImplementation((id) => (order.push(`gone ${String(id)}`), "making"));
    await downloadPdf("INV/7", request);
    expect(order).toEqual([`shown ${PDF_MAKING}`, "gone making", "write"]);
    expect(toast.success).toHaveBeenCalledWith("PDF saved — INV/7.pdf");
  });

  // A worker whose script does not load fires "error" and never answers.
  it("renders in the page when no worker starts, and writes the whole file", async () => {
    class UnstartableWorker extends EventTarget {
      postMessage() {
        setTimeout(() => this.dispatchEvent(new Event("error")));
      }
      terminate() {}
    }
    vi.stubGlobal("Worker", UnstartableWorker);
    vi.spyOn(console, "warn").mockImplementation(() => {});
    answers["plugin:dialog|save"] = async () => "/x.pdf";
    answers["plugin:fs|write_file"] = async () => null;
    try {
      await downloadPdf("INV/7", request);
    } finally {
      vi.unstubAllGlobals();
    }
    const bytes = calls[1].body as Uint8Array;
    expect(new TextDecoder().decode(bytes.subarray(0, 5))).toBe("%PDF-");
    expect(new TextDecoder().decode(bytes.subarray(-6))).toContain("%%EOF");
    expect(console.warn).toHaveBeenCalledTimes(1);
    expect(toast.success).toHaveBeenCalledWith("PDF saved — INV/7.pdf");
  });
});

describe("shownWhileRunning", () => {
  it.each([
    ["has ended already: nothing shows", true, "fulfilled"],
    ["runs and ends: the toast shows until it has", false, "fulfilled"],
    ["runs and fails: the toast goes, the failure passes on", false, "rejected"],
  ])("work that %s", async (_name, ended, outcome) => {
    let settle!: () => void;
    const work = new Promise<string>((resolve, reject) => (settle = () => (outcome === "fulfilled" ? resolve("bytes") : reject(new Error("render")))));
    if (ended) settle();
    if (ended) await work.catch(() => {});
    const shown = shownWhileRunning(work);
    await Promise.resolve();
    await Promise.resolve();
    expect(toast.loading).toHaveBeenCalledTimes(ended ? 0 : 1);
    expect(toast.dismiss).not.toHaveBeenCalled();
    settle();
    expect((await Promise.allSettled([shown]))[0].status).toBe(outcome);
    if (!ended) {
      expect(toast.loading).toHaveBeenCalledWith(PDF_MAKING);
      expect(toast.dismiss).toHaveBeenCalledWith("making");
    }
  });
});

