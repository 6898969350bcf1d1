// Work done a slice at a time once the page has drawn its next two frames: each slice is
// a task of its own, so a key, a click or a frame waits for one slice at most.
const SLICE_MS = 5;

/** Runs `work(deadline)` in slices until it returns false; the returned function stops it. */
export function workInSlices(work: (deadline: number) => boolean): () => void {
  const channel = new MessageChannel();
  let stopped = false;
  const stop = () => {
    stopped = true;
    channel.port1.onmessage = null;
    channel.port1.close();
  };
  channel.port1.onmessage = () => {
    if (stopped) return;
    if (work(performance.now() + SLICE_MS)) channel.port2.postMessage(null);
    else stop();
  };
  let frame = requestAnimationFrame(() => {
    frame = requestAnimationFrame(() => channel.port2.postMessage(null));
  });
  return () => {
    cancelAnimationFrame(frame);
    stop();
  };
}
