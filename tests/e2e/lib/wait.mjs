// Waiting, with a limit on everything: nothing in the harness may wait forever. Every
// wait of the harness and the tests is a waitUntil on a positive signal.
//
// A wait that runs out throws. A test that catches that and goes on, and passes, has
// passed on something it did not see: under the test runner every run-out is recorded,
// and a test during which one happened fails after it has ended, whatever it did with
// the error. A wait whose running out is an answer of its own (the program has not ended
// in time, so it is killed) says so with `mayRunOut`.

/** The poll interval of waitUntil; a test never sleeps in place of a signal. */
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const ranOut = [];

/** The messages of the waits that ran out since the last call, without `mayRunOut`. */
export function takeRanOutWaits() {
  return ranOut.splice(0);
}

/**
 * Polls `probe` (sync or async) every `interval` ms (50 unless a bench wants it finer)
 * until it returns a truthy value, and returns that value; throws after `timeout` ms with
 * `message` (a text, or a function giving the text then, e.g. to name the last state seen).
 */
export async function waitUntil(probe, { timeout = 10000, message = "condition not met", interval = 50, mayRunOut = false } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) {
      const text = `${typeof message === "function" ? message() : message} within ${timeout} ms`;
      if (!mayRunOut) ranOut.push(text);
      throw new Error(text);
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

// Under `node --test` (which marks its test processes so), each test of the file is
// checked once it has ended. Benchmarks import this module outside the runner.
if (process.env.NODE_TEST_CONTEXT) {
  const { afterEach } = await import("node:test");
  afterEach(() => {
    const waits = takeRanOutWaits();
    if (waits.length > 0) throw new Error(`a wait ran out and the test went on: ${waits.join("; ")}`);
  });
}
