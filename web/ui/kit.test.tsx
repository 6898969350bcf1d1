// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Badge,
  Button,
  Command,
  CommandEmpty,
  CommandGroup,
  CommandInput,
  CommandItem,
  CommandList,
  Input,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Tabs,
  TabsList,
  TabsTrigger,
} from "./index";
import { installLayoutShims } from "@/test/jsdom-layout";

beforeAll(installLayoutShims);

afterEach(cleanup);

const classesOf = (el: Element) => (el.getAttribute("class") ?? "").split(/\s+/);

describe("Button", () => {
  it("defaults to the default variant and size and sets no type", () => {
    render(<Button>Save</Button>);
    const button = screen.getByRole("button", { name: "Save" });
    expect(button.dataset).toMatchObject({ slot: "button", variant: "default", size: "default" });
    expect(button.hasAttribute("type")).toBe(false);
  });

  it("submits the surrounding form when no type is given", () => {
    const submitted = vi.fn((e: { preventDefault(): void }) => e.preventDefault());
    render(
      <form onSubmit={submitted}>
        <Button>Save</Button>
      </form>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(submitted).toHaveBeenCalledTimes(1);
  });

  it("lets the caller's height and text size replace the size's own", () => {
    render(
      <Button size="sm" className="h-7 text-xs">
        New
      </Button>,
    );
    const classes = classesOf(screen.getByRole("button"));
    expect(classes).toEqual(expect.arrayContaining(["h-7", "text-xs"]));
    expect(classes).not.toContain("h-8");
    expect(classes).not.toContain("text-sm");
  });

  it.each([
    ["p-0", "has-[>svg]:px-2.5"],
    ["h-7 px-2", "has-[>svg]:px-2.5"],
  ])("a caller's %j also replaces the padding for buttons with an icon", (given, dropped) => {
    render(
      <Button size="sm" className={given}>
        <svg />
        New
      </Button>,
    );
    const classes = classesOf(screen.getByRole("button"));
    expect(classes).toEqual(expect.arrayContaining(given.split(" ")));
    expect(classes).not.toContain(dropped);
    expect(classes).not.toContain("px-3");
  });

  it("keeps the icon padding when the caller sets no padding", () => {
    render(<Button size="sm" className="h-7">New</Button>);
    expect(classesOf(screen.getByRole("button"))).toContain("has-[>svg]:px-2.5");
  });

  it("renders its child with its look when asChild is set", () => {
    render(
      <Button asChild variant="outline">
        <a href="/invoices">Invoices</a>
      </Button>,
    );
    const link = screen.getByRole("link", { name: "Invoices" });
    expect(link.dataset).toMatchObject({ slot: "button", variant: "outline" });
    expect(classesOf(link)).toContain("bg-background");
  });
});

describe("Badge", () => {
  it("defaults to the default variant and takes the caller's height and padding", () => {
    render(<Badge className="h-4 px-1.5">Paid</Badge>);
    const badge = screen.getByText("Paid");
    expect(badge.tagName).toBe("SPAN");
    expect(badge.dataset).toMatchObject({ slot: "badge", variant: "default" });
    const classes = classesOf(badge);
    expect(classes).toEqual(expect.arrayContaining(["h-4", "px-1.5", "py-0.5"]));
    expect(classes).not.toContain("px-2");
  });
});

describe("Input", () => {
  it("always turns autocomplete off", () => {
    render(<Input aria-label="Email" type="email" autoComplete="email" />);
    const input = screen.getByLabelText("Email");
    expect(input.getAttribute("autocomplete")).toBe("off");
    expect(input.getAttribute("type")).toBe("email");
    expect(input.dataset.slot).toBe("input");
  });
});

describe("Tabs", () => {
  it("marks the orientation and the list variant", () => {
    render(
      <Tabs value="all" onValueChange={() => {}}>
        <TabsList>
          <TabsTrigger value="all">All</TabsTrigger>
          <TabsTrigger value="paid">Paid</TabsTrigger>
        </TabsList>
      </Tabs>,
    );
    expect(screen.getByRole("tablist").dataset).toMatchObject({ slot: "tabs-list", variant: "default" });
    expect(screen.getByRole("tablist").parentElement?.dataset).toMatchObject({
      slot: "tabs",
      orientation: "horizontal",
    });
    expect(screen.getByRole("tab", { name: "All" }).dataset.state).toBe("active");
  });
});

describe("Select", () => {
  it("shows the placeholder while the value is the empty text", () => {
    render(
      <Select value="" onValueChange={() => {}}>
        <SelectTrigger aria-label="Category">
          <SelectValue placeholder="Select category" />
        </SelectTrigger>
        <SelectContent>
          <SelectItem value="services">Services</SelectItem>
        </SelectContent>
      </Select>,
    );
    const trigger = screen.getByRole("combobox", { name: "Category" });
    expect(trigger.dataset).toMatchObject({ slot: "select-trigger", size: "default" });
    expect(trigger.hasAttribute("data-placeholder")).toBe(true);
    expect(trigger.textContent).toContain("Select category");
  });
});

describe("AlertDialog", () => {
  function renderDialog(onAction = vi.fn(), onOpenChange = vi.fn()) {
    render(
      <AlertDialog open onOpenChange={onOpenChange}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>Erase all data?</AlertDialogTitle>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>Cancel</AlertDialogCancel>
            <AlertDialogAction className="bg-destructive text-white" onClick={onAction}>
              Erase
            </AlertDialogAction>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>,
    );
    return { onAction, onOpenChange };
  }

  it("gives the action the caller's fill instead of the default variant's", () => {
    renderDialog();
    const action = screen.getByRole("button", { name: "Erase" });
    expect(action.dataset).toMatchObject({ slot: "alert-dialog-action", variant: "default" });
    expect(classesOf(action)).toEqual(expect.arrayContaining(["bg-destructive", "text-white"]));
    expect(classesOf(action)).not.toContain("bg-primary");
    expect(classesOf(action)).not.toContain("text-primary-foreground");
    expect(screen.getByRole("button", { name: "Cancel" }).dataset.variant).toBe("outline");
  });

  it("focuses Cancel on opening and closes on Escape without running the action", () => {
    const { onAction, onOpenChange } = renderDialog();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Cancel" }));
    fireEvent.keyDown(screen.getByRole("alertdialog"), { key: "Escape" });
    expect(onOpenChange).toHaveBeenCalledWith(false);
    expect(onAction).not.toHaveBeenCalled();
  });
});

describe("Command", () => {
  it("hides the items that do not match and shows them all again in order once cleared", async () => {
    render(
      <Command>
        <CommandInput placeholder="Search products..." />
        <CommandList>
          <CommandEmpty>No products found.</CommandEmpty>
          <CommandGroup>
            <CommandItem value="Consulting">Consulting</CommandItem>
            <CommandItem value="Design work">Design work</CommandItem>
            <CommandItem value="Hosting">Hosting</CommandItem>
          </CommandGroup>
        </CommandList>
      </Command>,
    );
    const input = screen.getByPlaceholderText("Search products...");
    const shownItems = () =>
      Array.from(document.querySelectorAll('[data-slot="command-item"]')).map((el) => el.textContent);

    await act(async () => fireEvent.change(input, { target: { value: "zzz" } }));
    expect(shownItems()).toEqual([]);
    expect(screen.getByText("No products found.")).toBeTruthy();

    await act(async () => fireEvent.change(input, { target: { value: "hst" } }));
    expect(shownItems()).toEqual(["Hosting"]);

    await act(async () => fireEvent.change(input, { target: { value: "" } }));
    expect(shownItems()).toEqual(["Consulting", "Design work", "Hosting"]);
    expect(screen.queryByText("No products found.")).toBeNull();
  });
});
