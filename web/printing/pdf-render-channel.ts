// The PDF render off the page's thread: the page asks a worker for a document's bytes and
// the worker answers each ask by its number, so that asks from two pages in flight at once
// each get their own file. The bytes are moved to the page, not copied. This module holds
// both ends and no renderer, so the page loads nothing heavy for it.
import type { DocumentPdfRequest } from "./pdf-render";

/** What a worker, and either end of a MessageChannel, offer. */
export interface RenderPort {
  postMessage(message: unknown, transfer?: Transferable[]): void;
  addEventListener(type: "message" | "messageerror" | "error", listener: (event: Event) => void): void;
  start?(): void;
  terminate?(): void;
}

interface RenderAsk {
  id: number;
  request: DocumentPdfRequest;
}

type RenderAnswer = { id: number; bytes: Uint8Array } | { id: number; error: { name: string; message: string; stack?: string } };

/** The worker's end: renders each ask in turn and answers it. */
export function answerRenderAsks(port: RenderPort, render: (request: DocumentPdfRequest) => Promise<Uint8Array>): void {
  port.addEventListener("message", (event) => {
    const { id, request } = (event as MessageEvent<RenderAsk>).data;
    render(request).then(
      (bytes) => port.postMessage({ id, bytes } satisfies RenderAnswer, [bytes.buffer as ArrayBuffer]),
      (error: unknown) => {
        const { name, message, stack } = error instanceof Error ? error : new Error(String(error));
        port.postMessage({ id, error: { name, message, stack } } satisfies RenderAnswer);
      },
    );
  });
  port.start?.();
}

/** The worker never answered: it could not be started (its script did not load). */
export class RenderWorkerUnavailable extends Error {
  constructor(cause: unknown) {
    super("The PDF worker could not be started", { cause });
    this.name = "RenderWorkerUnavailable";
  }
}

/**
 * The page's end: a render function that starts the worker on its first ask and keeps it
 * for the next ones (the renderer stays loaded). A worker that fails is dropped with
 * every ask it held, and the next ask starts a new one; one that failed before it ever
 * answered fails its asks with `RenderWorkerUnavailable`.
 */
export interface WorkerRender {
  (request: DocumentPdfRequest): Promise<Uint8Array>;
  /** Starts the worker ahead of the first ask, so that it has loaded the renderer by then. */
  prepare(): void;
}

export function renderThrough(start: () => RenderPort): WorkerRender {
  let port: RenderPort | null = null;
  let answered = false;
  let nextId = 1;
  const waiting = new Map<number, { resolve: (bytes: Uint8Array) => void; reject: (error: unknown) => void }>();

  const drop = (failed: RenderPort, cause: unknown) => {
    if (port !== failed) return;
    port = null;
    failed.terminate?.();
    const error = answered ? new Error("The PDF worker stopped", { cause }) : new RenderWorkerUnavailable(cause);
    for (const { reject } of waiting.values()) reject(error);
    waiting.clear();
  };

  const open = (): RenderPort => {
    answered = false;
    const opened = start();
    opened.addEventListener("message", (event) => {
      const answer = (event as MessageEvent<RenderAnswer>).data;
      const asker = waiting.get(answer.id);
      if (!asker) return;
      answered = true;
      waiting.delete(answer.id);
      if ("bytes" in answer) asker.resolve(answer.bytes);
      else asker.reject(Object.assign(new Error(answer.error.message), answer.error));
    });
    const fail = (event: Event) => drop(opened, (event as ErrorEvent).message || event.type);
    opened.addEventListener("error", fail);
    opened.addEventListener("messageerror", fail);
    opened.start?.();
    return opened;
  };

  const render = (request: DocumentPdfRequest) =>
    new Promise<Uint8Array>((resolve, reject) => {
      const id = nextId++;
      port ??= open();
      waiting.set(id, { resolve, reject });
      try {
        port.postMessage({ id, request } satisfies RenderAsk);
      } catch (error) {
        // A request the worker cannot be sent (it would not clone).
        waiting.delete(id);
        reject(error);
      }
    });
  return Object.assign(render, { prepare: () => void (port ??= open()) });
}
