import { useCallback, useLayoutEffect, useRef, type ComponentProps, type Ref } from "react";
import { cn } from "./cn";

// Where the engine lacks `field-sizing: content`, the height is fitted to the
// text by hand so the box still grows with what is typed.
const fitsByItself =
  typeof CSS !== "undefined" && typeof CSS.supports === "function" && CSS.supports("field-sizing", "content");

// Only text taken away can make the box shorter, and only then is its height let go to
// be measured afresh. Letting it go at every key cost a whole layout of the form around
// the box twice a key (in the product form's grid about a second a key: the keys fell
// behind the typing); a key that adds text only ever grows it, read from its scroll height.
function fitHeight(el: HTMLTextAreaElement | null, textRemoved: boolean) {
  if (!el || fitsByItself) return;
  const borders = el.offsetHeight - el.clientHeight;
  if (textRemoved) {
    el.style.height = "auto";
    el.style.height = `${el.scrollHeight + borders}px`;
  } else if (el.scrollHeight > el.clientHeight) {
    el.style.height = `${el.scrollHeight + borders}px`;
  }
}

function assignRef<T>(ref: Ref<T> | undefined, value: T | null) {
  if (typeof ref === "function") ref(value);
  else if (ref) ref.current = value;
}

export function Textarea({ className, ref, onInput, value, ...props }: ComponentProps<"textarea">) {
  const element = useRef<HTMLTextAreaElement | null>(null);
  const setRef = useCallback(
    (el: HTMLTextAreaElement | null) => {
      element.current = el;
      assignRef(ref, el);
    },
    [ref],
  );

  useLayoutEffect(() => fitHeight(element.current, true), [value]);

  return (
    <textarea
      ref={setRef}
      value={value}
      data-slot="textarea"
      className={cn(
        "field-sizing-content flex min-h-16 w-full rounded-md border border-input bg-transparent px-3 py-2 text-base shadow-xs outline-none transition-[color,box-shadow] placeholder:text-muted-foreground disabled:cursor-not-allowed disabled:opacity-50 md:text-sm dark:bg-input/30",
        "focus-visible:border-ring focus-visible:ring-[3px] focus-visible:ring-ring/50",
        "aria-invalid:border-destructive aria-invalid:ring-destructive/20 dark:aria-invalid:ring-destructive/40",
        className,
      )}
      onInput={(event) => {
        const inputType = (event.nativeEvent as InputEvent).inputType ?? "";
        fitHeight(event.currentTarget, inputType === "" || inputType.startsWith("delete") || inputType === "historyUndo");
        onInput?.(event);
      }}
      {...props}
      autoComplete="off"
    />
  );
}
