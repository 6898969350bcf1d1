// The one way to erase all business data: a box in the settings' danger zone and the
// dialog that asks for the confirmation word.
import { useState } from "react";
import { useNavigate } from "react-router";
import { LoaderCircle, Trash2 } from "lucide-react";
import { useResetAllData } from "@/data";
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  AlertDialogTrigger,
  Button,
  Input,
  Label,
  toast,
} from "@/ui";

export const RESET_CONFIRMATION = "RESET";

export function ResetBox() {
  const navigate = useNavigate();
  const reset = useResetAllData();
  const [open, setOpen] = useState(false);
  const [confirmation, setConfirmation] = useState("");

  // Whatever closes the dialog, it opens again empty.
  const changeOpen = (next: boolean) => {
    setOpen(next);
    if (!next) setConfirmation("");
  };

  const erase = async () => {
    try {
      await reset.mutateAsync();
      changeOpen(false);
      toast.success("All data has been cleared");
      navigate("/");
    } catch (error) {
      console.error(error);
      toast.error("Reset failed — please try again");
    }
  };

  return (
    <div className="border border-destructive/30 rounded-md px-3 py-2.5 flex items-center justify-between gap-4">
      <div>
        <div className="text-xs font-medium">Reset All Data</div>
        <div className="text-[10px] text-muted-foreground mt-0.5">
          Permanently deletes all invoices, quotes, customers, products, and payments. Your business profile and app
          settings are kept.
        </div>
      </div>
      {/* Reset Data is the question's trigger, so closing it gives the focus back there. */}
      <AlertDialog open={open} onOpenChange={changeOpen}>
        <AlertDialogTrigger asChild>
          <Button
            type="button"
            variant="destructive"
            size="sm"
            className="h-7 text-xs gap-1 shrink-0"
          >
            <Trash2 className="h-3 w-3" />
            Reset Data
          </Button>
        </AlertDialogTrigger>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>Reset all application data?</AlertDialogTitle>
            <AlertDialogDescription asChild>
              <div className="space-y-3">
                <p>
                  This will permanently delete <strong>all invoices, quotes, customers, products, and payments</strong>.
                  Document number counters will reset to 1.
                </p>
                <p className="text-muted-foreground">
                  Your business profile and app settings will not be affected. This action cannot be undone.
                </p>
                <div>
                  <Label htmlFor="reset-confirmation" className="text-xs text-muted-foreground">
                    Type <span className="font-mono font-bold text-foreground">{RESET_CONFIRMATION}</span> to confirm
                  </Label>
                  <Input
                    id="reset-confirmation"
                    autoComplete="off"
                    className="mt-1.5 h-8 text-sm font-mono"
                    placeholder={RESET_CONFIRMATION}
                    value={confirmation}
                    onChange={(event) => setConfirmation(event.target.value)}
                  />
                </div>
              </div>
            </AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>Cancel</AlertDialogCancel>
            <Button
              type="button"
              variant="destructive"
              size="sm"
              disabled={confirmation !== RESET_CONFIRMATION || reset.isPending}
              onClick={erase}
            >
              {reset.isPending && <LoaderCircle className="h-3.5 w-3.5 animate-spin mr-1" />}
              Yes, delete everything
            </Button>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}
