// Layout APIs that jsdom lacks and the headless primitives (popovers, selects, the
// command list) call: harmless stand-ins for component tests.
export function installLayoutShims(): void {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
  Element.prototype.scrollIntoView ??= () => {};
  installListSizes();
}

// The option lists draw only the entries that fit in their height: jsdom lays nothing
// out, so the list gets its most (300 px) and each entry a one-line row's height.
const LIST_HEIGHT = 300;
const ENTRY_HEIGHT = 32;
function installListSizes(): void {
  const size = (name: "clientHeight" | "offsetHeight", attribute: string, px: number) => {
    const base =
      Object.getOwnPropertyDescriptor(HTMLElement.prototype, name) ?? Object.getOwnPropertyDescriptor(Element.prototype, name);
    Object.defineProperty(HTMLElement.prototype, name, {
      configurable: true,
      get(this: HTMLElement) {
        return this.hasAttribute(attribute) ? px : (base?.get?.call(this) ?? 0);
      },
    });
  };
  size("clientHeight", "cmdk-list", LIST_HEIGHT);
  size("offsetHeight", "cmdk-item", ENTRY_HEIGHT);
}

// The web view has the colour-scheme media query; jsdom does not. A light scheme that
// never changes, for tests that render the whole root.
export function installColorSchemeQuery(): void {
  window.matchMedia = ((query: string) => ({
    matches: false,
    media: query,
    addEventListener() {},
    removeEventListener() {},
    addListener() {},
    removeListener() {},
  })) as unknown as typeof window.matchMedia;
}
