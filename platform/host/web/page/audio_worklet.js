// The page's sound output: plays the blocks the program renders, in order, and asks
// for more while fewer than a few are queued. Told that no sound plays after a block,
// it asks for nothing more until it is woken (a sound started); starved, or quiet once
// its blocks are played, it plays silence.
'use strict';

// About 43 ms at 48 kHz: the program renders on the browser's turns, which come every
// few milliseconds even while it sleeps but now and then far apart while the page
// draws (half as much ran dry for 0.5 % of the time); an effect is still heard soon
// after it starts. A block of about 21 ms keeps the requests to the page's main thread,
// each a turn of its own, to 47 a second.
const QUEUED_FRAMES = 2048;
const BLOCK_FRAMES = 1024;

class GorvixOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;      // frames of the first block already played
    this.queued = 0;      // frames queued, asked for included
    this.starved = 0;     // frames played as silence for want of samples, while fed
    this.fed = false;     // a block came since the output began or was woken
    this.quiet = false;   // no sound plays after the latest block
    this.port.onmessage = (e) => {
      if (e.data.wake) {
        this.quiet = false;
        this.fed = false;
        return;
      }
      this.blocks.push(e.data.samples);
      this.fed = true;
      this.quiet = e.data.quiet;
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0], right = outputs[0][1] || outputs[0][0];
    let i = 0;
    while (i < left.length && this.blocks.length) {
      const block = this.blocks[0];
      const frames = block.length / 2;
      while (i < left.length && this.offset < frames) {
        left[i] = block[2 * this.offset];
        right[i] = block[2 * this.offset + 1];
        ++i;
        ++this.offset;
      }
      if (this.offset === frames) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    this.queued -= i;
    if (this.fed && !this.quiet) this.starved += left.length - i;
    for (; i < left.length; ++i) left[i] = right[i] = 0;
    while (!this.quiet && this.queued < QUEUED_FRAMES) {
      this.port.postMessage({ frames: BLOCK_FRAMES, starved: this.starved });
      this.queued += BLOCK_FRAMES;
    }
    return true;
  }
}

registerProcessor('gorvix-output', GorvixOutput);
