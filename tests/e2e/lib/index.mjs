// The end-to-end harness: start the real program (startApp / withApp) and act on it
// through the App it gives (page, SQL, text helpers, native windows). Waiting: waitUntil.
export { defaultBinary, startApp, withApp } from "./app.mjs";
export { createTestEnvironment } from "./environment.mjs";
export { sleep, waitUntil, withTimeout } from "./wait.mjs";
