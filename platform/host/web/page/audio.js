// Sound: a worklet (or, where none can run, a script processor) plays blocks the
// program renders on its turns. Browsers start a page's sound only after the player
// has done something, so the context is resumed on every key, click and touch.

export class Audio {
  constructor() {
    this.context = null;
    this.node = null;
    this.render = null;     // the program's renderer of the next frames, while open
    this.resting = false;
    for (const type of ['keydown', 'mousedown', 'touchstart'])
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
    if (context && !this.resting && context.state === 'suspended') context.resume().catch(() => {});
  }

  // A suspended context asks the program for nothing until it is resumed.
  rest(rest) {
    this.resting = rest;
    const context = this.context;
    if (rest && context && context.state === 'running') context.suspend().catch(() => {});
    if (!rest) this.resume();
  }

  // The next frames from the program: interleaved stereo samples of their own.
  block(frames) {
    const out = this.render(frames);
    return out.heap.slice(out.at >> 2, (out.at >> 2) + frames * 2);
  }

  // The worklet asks for frames while fewer than it keeps are queued.
  answer(request) {
    const samples = this.block(request.frames);
    this.node.port.postMessage(samples, [samples.buffer]);
  }

  // render(frames) -> { heap, at }: the program's samples at heap[at >> 2]. The sample
  // rate, or 0 where the page has no sound.
  async open(render) {
    const context = this.ensureContext();
    if (!context) return 0;
    this.render = render;
    try {
      if (!context.audioWorklet) throw new Error('no worklet');
      await context.audioWorklet.addModule('audio_worklet.js');
      this.node = new AudioWorkletNode(context, 'gorvix-output', { numberOfInputs: 0, outputChannelCount: [2] });
      this.node.port.onmessage = (e) => this.answer(e.data);
    } catch (error) {
      if (!context.createScriptProcessor) return 0;
      this.node = context.createScriptProcessor(2048, 0, 2);
      this.node.onaudioprocess = (e) => {
        const left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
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
    this.resting = false;
  }
}
