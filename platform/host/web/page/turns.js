// The browser's turns as the program waits for them, and the display's refresh.

// Wakes the program, wakeUp(event), after this many milliseconds on a timer or, given
// the page's event queue, at the first event queued for it if that comes first.
export function sleep(milliseconds, events, wakeUp) {
  let done = false;
  const wake = (event) => {
    if (done) return;
    done = true;
    clearTimeout(timer);
    if (events) events.wakeOnEvent(null);
    wakeUp(event);
  };
  const timer = setTimeout(() => wake(false), milliseconds);
  if (events) events.wakeOnEvent(() => wake(true));
}

// A message to ourselves comes back on the browser's next turn, with no timer and so
// none of the browser's stretching of short timers.
export function makeYield() {
  const channel = new MessageChannel();
  const waiting = [];
  channel.port1.onmessage = () => waiting.shift()();
  return (wakeUp) => {
    waiting.push(wakeUp);
    channel.port2.postMessage(0);
  };
}

// The display's refresh in microseconds: 60 Hz until thirty frames have been timed.
export class Refresh {
  constructor() {
    this.microseconds = 1e6 / 60;
    const times = [];
    const step = (t) => {
      times.push(t);
      if (times.length < 31) return requestAnimationFrame(step);
      const gaps = times.slice(1).map((v, i) => v - times[i]).sort((a, b) => a - b);
      const median = gaps[gaps.length >> 1];
      if (median > 2 && median < 100) this.microseconds = median * 1000;
    };
    requestAnimationFrame(step);
  }
}
