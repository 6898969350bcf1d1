// The frame of both preview pages: the top bar with Back, the title and "Download PDF",
// over the sheet. One save at a time: the button stays disabled until it ends.
import { useEffect, useState, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { ArrowLeftIcon, DownloadIcon, LoaderCircleIcon } from "lucide-react";
import { useAppSettings, useBusinessProfile } from "@/data";
import { Button } from "@/ui";
import { preparePdfRenderer } from "./download-pdf";
import { documentAccent, documentPageSize } from "./print-style";

/** What both preview pages read besides their document: the business, the paper size
 *  and accent of the settings (A4 and the documents' accent until they are loaded), and
 *  the save in progress. */
export function usePreviewSettings() {
  // A page that shows a document is where a PDF is asked for: the renderer loads meanwhile.
  useEffect(preparePdfRenderer, []);
  const { data: business } = useBusinessProfile();
  const { data: settings } = useAppSettings();
  return {
    business,
    pageSize: documentPageSize(settings?.pdf_page_size),
    accent: documentAccent(settings?.accent_color_hex),
    ...useBusy(),
  };
}

function useBusy() {
  const [busy, setBusy] = useState(false);
  /** Runs `task` with `busy` set, and clears it however the task ends. */
  const run = async (task: () => Promise<void>) => {
    setBusy(true);
    try {
      await task();
    } finally {
      setBusy(false);
    }
  };
  return { busy, run };
}

export function PreviewPageLayout({ backTo, title, busy, onDownload, wrapButton, children }: {
  backTo: string;
  title: string;
  busy: boolean;
  onDownload: () => void;
  /** The invoice page holds the button in a box of its own; the quote page does not. */
  wrapButton: boolean;
  children: ReactNode;
}) {
  const navigate = useNavigate();
  const button = (
    <Button size="sm" className="gap-1.5" disabled={busy} onClick={onDownload}>
      {busy ? <LoaderCircleIcon className="h-3.5 w-3.5 animate-spin" /> : <DownloadIcon className="h-3.5 w-3.5" />}
      Download PDF
    </Button>
  );
  return (
    <div className="fixed inset-0 flex flex-col bg-background">
      <div className="flex items-center justify-between px-4 py-3 border-b shrink-0">
        <button
          type="button"
          className="flex items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground transition-colors"
          onClick={() => navigate(backTo)}
        >
          <ArrowLeftIcon className="h-4 w-4" />
          Back
        </button>
        <div data-preview="title" className="text-sm font-semibold">
          {title}
        </div>
        {wrapButton ? <div className="flex items-center gap-2">{button}</div> : button}
      </div>
      {children}
    </div>
  );
}

export function PreviewLoading() {
  return <div className="py-20 text-center text-muted-foreground text-sm">Loading…</div>;
}
