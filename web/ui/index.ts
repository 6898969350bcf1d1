// The UI kit's public face: pages import every component and `cn` from "@/ui".
export { cn, type ClassValue } from "./cn";

export { Badge, badgeVariants, type BadgeProps } from "./badge";
export { Button, buttonVariants, buttonClasses, type ButtonProps } from "./button";
export { Input } from "./input";
export { NumberInput, type NumberInputProps } from "./number-input";
export { FormNumberInput } from "./form-number-input";
export { Textarea } from "./textarea";
export { Label } from "./label";
export {
  Select,
  SelectValue,
  SelectTrigger,
  SelectContent,
  SelectItem,
  SelectScrollUpButton,
  SelectScrollDownButton,
  type SelectTriggerProps,
} from "./select";
export { Tabs, TabsContent, TabsList, TabsTrigger, tabsListVariants, type TabsListProps } from "./tabs";
export {
  AlertDialog,
  AlertDialogTrigger,
  AlertDialogPortal,
  AlertDialogOverlay,
  AlertDialogContent,
  AlertDialogHeader,
  AlertDialogFooter,
  AlertDialogTitle,
  AlertDialogDescription,
  AlertDialogAction,
  AlertDialogCancel,
  type AlertDialogContentProps,
} from "./alert-dialog";
export { Separator } from "./separator";
export { Popover, PopoverTrigger, PopoverContent } from "./popover";
export {
  Command,
  CommandInput,
  CommandList,
  CommandEmpty,
  CommandGroup,
  CommandItem,
} from "./command";
export { Card, CardHeader, CardTitle, CardContent } from "./card";
export { TooltipProvider } from "./tooltip";
export { Toaster } from "./toaster";
export { toast } from "./toast";

export type { PagedResult } from "@/data";
export { SectionHeader } from "./section-header";
export { ReadOnlyField } from "./read-only-field";
export { FormField } from "./form-field";
export { DetailField } from "./detail-field";
export { usePagination, countPages, type PaginationState } from "./use-pagination";
export { Pagination, pageWindow, resultCountText, type PaginationProps } from "./pagination";
export { ListPage, SearchField, FilterTabs, type ListColumn, type ListFilterTabs } from "./list-page";
export { useRecordForm, type RecordForm, type RecordFormOptions } from "./use-record-form";
export { useListPage, type ListPageState, type ListRead } from "./use-list-page";
export { ListRow, NUMBER_CELL_CLASSES, TextCell } from "./list-row";
export { OptionPicker, type OptionPickerProps } from "./option-picker";
export { CenteredText } from "./centered-text";
export { Money, useMoneyText, type MoneyProps } from "./money";
export { FittedFigure } from "./fitted-figure";
export { lookupStatus, statusBadge, type BadgeVariant } from "./status-lookup";
export { DetailPageHeader, FormPageHeader, RecordSection, RECORD_PAGE_CLASSES } from "./record-page";
export { needsOwnTabStop, useKeyboardScrollable } from "./keyboard-scroll";
export { DENSITIES, fitDensity, useFittedDensity, type Density } from "./fitted-density";
