// Downloading a document as a PDF file: the native save dialog, the render in the page and
// the raw bytes through the shell. The renderer is loaded on the first use only.
import { saveDialog, writeFile } from "@/data";
import { toast } from "@/ui";
import type { DocumentPdfRequest } from "./pdf-render";
import { unprintableText } from "./printable-text";
import { unreadableFigures } from "./readable-figures";

export type { DocumentPdfRequest } from "./pdf-render";

/** The document as PDF bytes; the first call loads the renderer. */
export async function renderDocumentPdf(request: DocumentPdfRequest): Promise<Uint8Array> {
  const { renderPdfBytes } = await import("./pdf-render");
  return renderPdfBytes(request);
}

/** Leaves a User Timing entry (the benchmarks read them); costs nothing noticeable. */
async function timed<T>(name: string, step: () => Promise<T>): Promise<T> {
  const start = performance.now();
  const result = await step();
  performance.measure(name, { start, end: performance.now() });
  return result;
}

export const PDF_FAILED = "Failed to generate PDF";

/**
 * Asks where to save, renders, writes, and tells the user. The render needs no file
 * name, so it runs while the dialog is open (the dialog is asked for first, and is
 * native, so it opens and answers meanwhile): the file is written as soon as the dialog
 * is answered. A cancelled dialog writes nothing and says nothing, whatever the render
 * did; any other failure is logged and shown as one error toast. The toast names the
 * document's own number, whatever name was chosen in the dialog. A document with text
 * that no font of it can print is refused first, with the field and the characters
 * named, and so is one with a stored figure that cannot be read, with its line named;
 * no dialog opens then.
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
    const bytes = await rendering;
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
