// The end-to-end harness: start the real program (startApp / withApp) and act on it
// through the page (invoke, sql, text helpers) and its native windows (xdotool).
export { App, E2E_DIR, OUT_DIR, defaultBinary, startApp, withApp } from "./app.mjs";
export { APP_IDENTIFIER, createTestEnvironment } from "./environment.mjs";
export {
  DATABASE_URL, begin, clickByText, fieldByLabel, fill, invoke, invokeOk, pageText, recordConfirmAnswers, sql,
  sqlExecute, sqlSelect, waitForConfirmAnswers, waitForNoText, waitForPaint, waitForQueuedTasks, waitForSelector,
  waitForText,
} from "./page.mjs";
export { sleep, waitUntil, withTimeout } from "./wait.mjs";
