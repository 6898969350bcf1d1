// Layout APIs that jsdom lacks and the headless primitives (popovers, selects, the
// command list) call: harmless stand-ins for component tests.
export function installLayoutShims(): void {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
  Element.prototype.scrollIntoView ??= () => {};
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
