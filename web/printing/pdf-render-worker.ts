// The worker that makes the PDFs (download-pdf.ts starts it): the renderer's layout of a
// long document takes seconds, and here the page keeps answering meanwhile.
import { answerRenderAsks, type RenderPort } from "./pdf-render-channel";
import { renderPdfBytes } from "./pdf-render";

answerRenderAsks(self as unknown as RenderPort, renderPdfBytes);
