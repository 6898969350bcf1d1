// The PDF worker's messages, both ends over a real MessageChannel with the real render on
// the far end: each ask gets its own document, a failed render fails its ask only, and a
// worker that fails is replaced (one that never answered says it could not start).
import { execFileSync } from "node:child_process";
import { afterEach, describe, expect, it } from "vitest";
import { answerRenderAsks, renderThrough, RenderWorkerUnavailable, type RenderPort } from "./pdf-render-channel";
import { renderPdfBytes, type DocumentPdfRequest } from "./pdf-render";
import { business, invoiceData, manyLines, quoteData, WORKED_ITEMS } from "@/test/pdf-test-kit";

const text = (bytes: Uint8Array) => execFileSync("pdftotext", ["-raw", "-", "-"], { input: bytes, encoding: "utf8" });

const invoice = (number: string, items = WORKED_ITEMS): DocumentPdfRequest => ({
  kind: "invoice",
  props: { invoice: invoiceData({ number }), items, business: business() },
});
const quote = (number: string): DocumentPdfRequest => ({ kind: "quote", props: { quote: quoteData({ number }), items: WORKED_ITEMS, business: business() } });
// No business profile: the document cannot be built.
const broken: DocumentPdfRequest = { kind: "invoice", props: { invoice: invoiceData(), items: WORKED_ITEMS, business: null as never } };

const opened: MessagePort[] = [];

/** A "worker": the page's end of a channel whose far end renders as the worker does. */
function startWorker(): RenderPort {
  const { port1, port2 } = new MessageChannel();
  answerRenderAsks(port2, renderPdfBytes);
  opened.push(port1, port2);
  return Object.assign(port1, { terminate: () => port1.close() });
}

/** A worker that fails (its script did not load, or it crashed) once asked `after` times. */
function failingWorker(after: number) {
  return (): RenderPort => {
    const port = startWorker() as MessagePort & RenderPort;
    const post = port.postMessage.bind(port);
    let asks = 0;
    port.postMessage = (message: unknown) => {
      if (asks++ < after) post(message);
      else setTimeout(() => port.dispatchEvent(new Event("error")));
    };
    return port;
  };
}

afterEach(() => {
  for (const port of opened.splice(0)) port.close();
});

// Each case renders several documents, twice over for the first.
describe("renderThrough a worker", { timeout: 60000 }, () => {
  it("answers asks in flight at once each with its own document, as the render in the page makes it", async () => {
    const render = renderThrough(startWorker);
    const asks = [invoice("INV-LONG", manyLines(30)), invoice("INV-SHORT"), quote("QUO-9")];
    const answers = await Promise.all(asks.map(render));
    for (const [index, ask] of asks.entries()) expect(text(answers[index])).toBe(text(await renderPdfBytes(ask)));
    expect(text(answers[0])).toContain("INV-LONG");
  });

  it("fails only the ask whose render fails, with the render's error, and renders the next", async () => {
    let starts = 0;
    const render = renderThrough(() => (starts++, startWorker()));
    const [failed, fine] = await Promise.allSettled([render(broken), render(invoice("INV-1"))]);
    const inPage = (await renderPdfBytes(broken).catch((error: unknown) => error)) as Error;
    expect(failed.status).toBe("rejected");
    expect((failed as PromiseRejectedResult).reason).toMatchObject({ name: inPage.name, message: inPage.message });
    expect(fine.status).toBe("fulfilled");
    expect(text(await render(invoice("INV-2")))).toContain("INV-2");
    expect(starts).toBe(1);
  });

  it.each([
    ["before it ever answered: it could not start", 0, RenderWorkerUnavailable],
    ["after it answered: it stopped", 1, Error],
  ])("a worker that fails %s; its asks fail and the next ask starts another", async (_when, after, kind) => {
    const workers = [failingWorker(after), startWorker];
    const render = renderThrough(() => workers.shift()!());
    if (after) await render(invoice("INV-1"));
    const failure = await render(invoice("INV-2")).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(kind);
    expect(failure instanceof RenderWorkerUnavailable).toBe(kind === RenderWorkerUnavailable);
    expect(text(await render(invoice("INV-3")))).toContain("INV-3");
    expect(workers).toEqual([]);
  });

  it("starts the worker when prepared, once, and answers the first ask through it", async () => {
    let starts = 0;
    const render = renderThrough(() => (starts++, startWorker()));
    render.prepare();
    render.prepare();
    expect(starts).toBe(1);
    expect(text(await render(invoice("INV-1")))).toContain("INV-1");
    expect(starts).toBe(1);
  });

  it("refuses an ask that cannot be sent to the worker, and answers the next", async () => {
    const render = renderThrough(startWorker);
    // A function in it: a document's data never holds one, but nothing stops a caller.
    const unsendable: DocumentPdfRequest = { kind: "invoice", props: { invoice: invoiceData(), items: WORKED_ITEMS, business: { ...business(), name: (() => "x") as never } } };
    await expect(render(unsendable)).rejects.toThrow();
    expect(text(await render(invoice("INV-2")))).toContain("INV-2");
  });
});
