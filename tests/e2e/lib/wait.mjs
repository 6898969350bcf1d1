// Waiting, with a limit on everything: nothing in the harness may wait forever.

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Polls `probe` (sync or async) every 50 ms until it returns a truthy value, and returns
 * that value; throws `message` after `timeout` ms.
 */
export async function waitUntil(probe, { timeout = 10000, message = "condition not met" } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`${message} within ${timeout} ms`);
    await sleep(50);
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
