// Sound: a worklet (or, where none can run, a script processor) plays blocks the
// program renders on its turns; while no sound plays it asks for none, and plays
// silence of its own until the program says a sound started. Browsers start a page's
// sound only after the player has done something, so the context is resumed on every
// key, click and tap; a browser that keeps it suspended even then is told of once, and
// the game plays on silent.

// How long a resumed context may take to start before the page says it stays silent.
const START_MILLISECONDS = 1000;

export class Audio {
  // tell(text): says something to the player.
  constructor(tell) {
    this.tell = tell;
    this.context = null;
    this.worklet = null;    // the worklet's module, added once to the context
    this.node = null;
    this.render = null;     // the program's renderer of the next frames, while open
    this.playing = true;    // a sound still played after the latest block
    this.resting = false;
    this.watching = false;  // a resume is under way, to be told of if it never starts
    this.told = false;
    // The events by which browsers let a page start its sound.
    for (const type of ['keydown', 'pointerdown', 'pointerup'])
      window.addEventListener(type, () => this.resume(), { capture: true, passive: true });
  }

  ensureContext() {
    if (!this.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      this.context = new Context();
    }
    return this.context;
  }

  resume() {
    const context = this.context;
    if (!this.node || this.resting || context.state !== 'suspended') return;
    context.resume().catch(() => {});
    if (this.watching || this.told) return;
    this.watching = true;
    setTimeout(() => {
      this.watching = false;
      if (!this.node || this.resting || context.state !== 'suspended') return;
      this.told = true;
      this.tell('This browser keeps the page\'s sound off, so Gorvix plays on without sound.');
    }, START_MILLISECONDS);
  }

  // A suspended context asks the program for nothing until it is resumed.
  rest(rest) {
    this.resting = rest;
    const context = this.context;
    if (rest && context && context.state === 'running') context.suspend().catch(() => {});
    if (!rest) {
      this.resume();
      this.wake();
    }
  }

  // A sound started: the output asks for samples again.
  wake() {
    this.playing = true;
    if (this.node && this.node.port) this.node.port.postMessage({ wake: true });
  }

  // The next frames from the program: interleaved stereo samples of their own.
  block(frames) {
    const out = this.render(frames);
    this.playing = out.playing;
    return out.heap.slice(out.at >> 2, (out.at >> 2) + frames * 2);
  }

  // The worklet asks for frames while fewer than it keeps are queued, and for none once
  // a block says no sound plays after it.
  answer(request) {
    const samples = this.block(request.frames);
    this.node.port.postMessage({ samples, quiet: !this.playing }, [samples.buffer]);
  }

  // render(frames) -> { heap, at, playing }: the program's samples at heap[at >> 2], and
  // whether a sound still plays after them. The sample rate, or 0 where the page has no
  // sound.
  async open(render) {
    const context = this.ensureContext();
    if (!context) return 0;
    this.render = render;
    try {
      if (!context.audioWorklet) throw new Error('no worklet');
      this.worklet = this.worklet || context.audioWorklet.addModule('audio_worklet.js');
      await this.worklet;
      this.node = new AudioWorkletNode(context, 'gorvix-output', { numberOfInputs: 0, outputChannelCount: [2] });
      this.node.port.onmessage = (e) => this.answer(e.data);
    } catch (error) {
      if (!context.createScriptProcessor) return 0;
      this.node = context.createScriptProcessor(2048, 0, 2);
      this.node.onaudioprocess = (e) => {
        const left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
        if (!this.playing) {
          left.fill(0);
          right.fill(0);
          return;
        }
        const samples = this.block(left.length);
        for (let i = 0; i < left.length; ++i) {
          left[i] = samples[2 * i];
          right[i] = samples[2 * i + 1];
        }
      };
    }
    this.node.connect(context.destination);
    this.resume();
    return context.sampleRate;
  }

  close() {
    if (!this.node) return;
    this.node.disconnect();
    if (this.node.port) this.node.port.onmessage = null;
    this.node = null;
    this.render = null;
    this.playing = true;
    this.resting = false;
  }
}
