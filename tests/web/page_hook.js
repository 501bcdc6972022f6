// What the page tests and the page benchmark read of the page, as window.gorvix: run in
// the page before its own scripts, it takes the page's parts from the call that starts
// the program and watches them. The page ships without any of this.
(() => {
  const seen = { module: null, firstPicture: null, exitCode: null, peak: 0, frames: 0, starved: 0, timers: [], presents: [] };
  // Wraps object's method so that watch(...args) sees every call first.
  const before = (object, name, watch) => {
    const real = object[name].bind(object);
    object[name] = (...args) => {
      watch(...args);
      return real(...args);
    };
  };

  let parts = null;  // the page's, once it starts its first program
  function watch(options) {
    options.preRun.push((module) => {
      seen.module = module;
      // The layer's trace of its calls, which the page benchmark reads.
      if (new URLSearchParams(location.search).has('trace')) module.ENV.GORVIX_TRACE = 'trace.txt';
    });
    if (parts) return;
    parts = options.page.parts;
    // How late each of the page's timers fired, in milliseconds.
    const sleep = options.page.sleep;
    options.page.sleep = (milliseconds, forEvent, wakeUp) => {
      const at = performance.now();
      sleep(milliseconds, forEvent, (event) => {
        if (!event) seen.timers.push(performance.now() - at - milliseconds);
        wakeUp(event);
      });
    };
    const { windows, audio, life } = parts;
    before(windows, 'present', (id, heap, at, width, height) => {
      if (seen.firstPicture === null) seen.firstPicture = performance.now();
      if (width === 800 && height === 600) seen.presents.push(performance.now() / 1000);
    });
    before(life, 'ended', (code) => { seen.exitCode = code; });
    before(audio, 'answer', (request) => { seen.starved = request.starved; });
    const block = audio.block.bind(audio);
    audio.block = (frames) => {
      const samples = block(frames);
      let peak = seen.peak;
      for (let i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
      seen.peak = peak;
      seen.frames += frames;
      return samples;
    };
  }

  const none = new Map();
  window.gorvix = {
    get windows() { return parts ? parts.windows.all : none; },
    get focused() { return parts ? parts.windows.focused : 0; },
    hasFocus: (id) => !!parts && parts.windows.hasFocus(id),
    get state() { return parts ? parts.life.state : 'loading'; },
    get module() { return seen.module; },
    get firstPicture() { return seen.firstPicture; },
    get exitCode() { return seen.exitCode; },
    // The timers' latenesses since the last look, and when the game's window showed a new
    // picture (in seconds).
    takeTimers: () => seen.timers.splice(0),
    takePresents: () => seen.presents.splice(0),
    audio: {
      get peak() { return seen.peak; },
      set peak(value) { seen.peak = value; },
      get frames() { return seen.frames; },
      get starved() { return seen.starved; },
      get context() { return parts && parts.audio.context; },
      get kind() {
        const node = parts && parts.audio.node;
        return node && (node.port ? 'worklet' : 'script');
      },
    },
  };

  let create;
  Object.defineProperty(window, 'createGorvix', {
    configurable: true,
    get: () => create,
    set: (real) => {
      create = (options) => {
        watch(options);
        return real(options);
      };
    },
  });
})();
