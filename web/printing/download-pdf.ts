// Downloading a document as a PDF file: the native save dialog, the render in a worker
// (the page keeps answering while a long document is laid out) and the raw bytes through
// the shell. The renderer is loaded on the first use only.
import { saveDialog, writeFile } from "@/data";
import { toast } from "@/ui";
import type { DocumentPdfRequest } from "./pdf-render";
import { RenderWorkerUnavailable, renderThrough, type WorkerRender } from "./pdf-render-channel";
import { unprintableText } from "./printable-text";
import { unreadableFigures } from "./readable-figures";

export type { DocumentPdfRequest } from "./pdf-render";

let renderInWorker: WorkerRender | null = null;
// Set once a worker could not be started: the renders run in the page from then on.
let workerUnavailable = false;

function pdfWorker(): WorkerRender | null {
  if (workerUnavailable || typeof Worker === "undefined") return null;
  return (renderInWorker ??= renderThrough(() => new Worker(new URL("./pdf-render-worker.ts", import.meta.url), { type: "module", name: "pdf-render" })));
}

/** Starts the PDF worker, which loads the renderer off the page's thread, so that the
 *  first PDF of the page does not wait for that (the preview pages call it). */
export function preparePdfRenderer(): void {
  pdfWorker()?.prepare();
}

/** The render in this thread: where there is no worker (Node: the tests), or none starts. */
async function renderInPage(request: DocumentPdfRequest): Promise<Uint8Array> {
  const { renderPdfBytes } = await import("./pdf-render");
  return renderPdfBytes(request);
}

/** The document as PDF bytes; the first call loads the renderer. */
export async function renderDocumentPdf(request: DocumentPdfRequest): Promise<Uint8Array> {
  const worker = pdfWorker();
  if (!worker) return renderInPage(request);
  try {
    return await worker(request);
  } catch (error) {
    if (!(error instanceof RenderWorkerUnavailable)) throw error;
    console.warn(error, error.cause);
    workerUnavailable = true;
    return renderInPage(request);
  }
}

/** Leaves a User Timing entry (the benchmarks read them); costs nothing noticeable. */
async function timed<T>(name: string, step: () => Promise<T>): Promise<T> {
  const start = performance.now();
  const result = await step();
  performance.measure(name, { start, end: performance.now() });
  return result;
}

export const PDF_FAILED = "Failed to generate PDF";
export const PDF_MAKING = "Making PDF…";

/**
 * Awaits `work`; while it runs, a toast says the PDF is being made. The toast lives at the
 * root, so it stays when the user goes to another page meanwhile; it goes once the work has
 * ended, however it ended.
 */
export async function shownWhileRunning<T>(work: Promise<T>): Promise<T> {
  let running = true;
  void work.finally(() => (running = false)).catch(() => {});
  // The work may have ended while the dialog was open: then nothing is shown.
  await Promise.resolve();
  if (!running) return work;
  const shown = toast.loading(PDF_MAKING);
  try {
    return await work;
  } finally {
    toast.dismiss(shown);
  }
}

/**
 * Asks where to save, renders, writes, and tells the user. The render needs no file
 * name, so it runs while the dialog is open (the dialog is asked for first, and is
 * native, so it opens and answers meanwhile): the file is written as soon as the dialog
 * is answered. A cancelled dialog writes nothing and says nothing, whatever the render
 * did; any other failure is logged and shown as one error toast. The toast names the
 * document's own number, whatever name was chosen in the dialog. A document with text
 * that no font of it can print is refused first, with the field and the characters
 * named, and so is one with a stored figure that cannot be read, with its line named;
 * no dialog opens then. A render still running when the dialog is answered (a long
 * document) says so while it runs; the file is written once the whole PDF is made.
 */
export async function downloadPdf(number: string, request: DocumentPdfRequest): Promise<void> {
  const refusal = unreadableFigures(request) ?? (await unprintableText(request));
  if (refusal) {
    toast.error(refusal);
    return;
  }
  const asking = timed("pdf-dialog", () => saveDialog({ defaultPath: documentFileName(number), filters: [{ name: "PDF", extensions: ["pdf"] }] }));
  const rendering = timed("pdf-render", () => renderDocumentPdf(request));
  // Held until the dialog is answered; a cancelled one leaves its outcome unread.
  rendering.catch(() => {});
  try {
    const path = await asking;
    if (!path) return;
    const bytes = await shownWhileRunning(rendering);
    await timed("pdf-write", () => writeFile(path, bytes));
    toast.success(`PDF saved — ${number}.pdf`);
  } catch (error) {
    console.error(error);
    toast.error(PDF_FAILED);
  }
}

// Characters no file name may hold, control characters included.
const UNSAFE_FILE_NAME_CHARACTERS = /[\\/:*?"<>|\u0000-\u001F\u007F]/g;

/** The save dialog's proposed name: the number with "-" for what a file name cannot hold. */
export function documentFileName(number: string): string {
  return `${number.replace(UNSAFE_FILE_NAME_CHARACTERS, "-")}.pdf`;
}
