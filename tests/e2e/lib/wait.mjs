// Waiting, with a limit on everything: nothing in the harness may wait forever. Every
// wait of the harness and the tests is a waitUntil on a positive signal.

/** The poll interval of waitUntil; a test never sleeps in place of a signal. */
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Polls `probe` (sync or async) every `interval` ms (50 unless a bench wants it finer)
 * until it returns a truthy value, and returns that value; throws after `timeout` ms with
 * `message` (a text, or a function giving the text then, e.g. to name the last state seen).
 */
export async function waitUntil(probe, { timeout = 10000, message = "condition not met", interval = 50 } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) {
      throw new Error(`${typeof message === "function" ? message() : message} within ${timeout} ms`);
    }
    await sleep(interval);
  }
}

/** Rejects with `what` when the promise has not settled within `ms`. */
export function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}
