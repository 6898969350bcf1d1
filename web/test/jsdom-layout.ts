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
