// The program's life in the page: its runtime files fetched into its file system, its
// program loaded, its start, what it prints, and its end, told in the status panel
// with a way to play again; every failure in the page's own words.

const WASM = 'gorvix.wasm';
const SCRIPT = 'gorvix.js';

// A request whose answer, or the next part of its body, is this many seconds in coming
// has stalled: it is ended, and the page says which file it was, never "Loading…" for ever.
class Stalled extends Error {
  constructor(name, seconds) {
    super(`could not load ${name} (no answer within ${seconds} s): the network or the server is too slow`);
  }
}

// Fetches name and reads its answer with read(response), or fails as Stalled. anew: past
// every copy kept, and past a request of the page's own that stalled.
async function fetchWithin(name, seconds, anew, read) {
  const controller = new AbortController();
  let timer = 0, stalled = false;
  const wait = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      stalled = true;
      controller.abort();
    }, seconds * 1000);
  };
  wait();
  try {
    const response = await fetch(name, { signal: controller.signal, cache: anew ? 'reload' : 'default' });
    const body = response.body && response.body.pipeThrough(new TransformStream({
      transform(chunk, out) {
        wait();
        out.enqueue(chunk);
      },
      flush() { clearTimeout(timer); },
    }));
    return await read(new Response(body, response));
  } catch (error) {
    if (stalled) throw new Stalled(name, seconds);
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

// The program's WebAssembly, compiled while it downloads where the server names its type.
async function compileWasm(seconds, anew) {
  try {
    return await fetchWithin(WASM, seconds, anew, async (response) => {
      if (!response.ok) throw new Error(`could not load ${WASM} (${response.status}): the site is incomplete`);
      try {
        if ((response.headers.get('Content-Type') || '').startsWith('application/wasm') && WebAssembly.compileStreaming)
          return await WebAssembly.compileStreaming(response);
        return await WebAssembly.compile(await response.arrayBuffer());
      } catch (error) {
        throw new Error(`${WASM} is damaged (${error.message}): the site needs a fresh copy`);
      }
    });
  } catch (error) {
    if (error instanceof TypeError)
      throw new Error(`could not load ${WASM} (${error.message}): the network or the server is not there; ` +
                      'a page played once before plays offline too');
    throw error;
  }
}

async function instantiate(module, imports) {
  try {
    return await WebAssembly.instantiate(module, imports);
  } catch (error) {
    if (error instanceof WebAssembly.LinkError)
      throw new Error(`${WASM} does not belong with ${SCRIPT} (${error.message}): the site mixes two builds`);
    throw new Error(`${WASM} is damaged (${error.message}): the site needs a fresh copy`);
  }
}

// Why the program's script did not load.
async function scriptProblem() {
  if (typeof WebAssembly !== 'object')
    return 'this browser runs no WebAssembly, which Gorvix needs (Chrome 91, Firefox 89, Safari 16.4 or newer)';
  try {
    const response = await fetch(SCRIPT, { method: 'HEAD' });
    if (!response.ok) return `could not load ${SCRIPT} (${response.status}): the site is incomplete`;
    return `${SCRIPT} is damaged: the site needs a fresh copy`;
  } catch (error) {
    return `could not load ${SCRIPT} (${error.message}): the network or the server is not there`;
  }
}

// A runtime file's name as the build lists it, from the path the program opens it by.
const runtimeName = (path) => path.replace(/\\/g, '/').replace(/^(\.?\/)+/, '');

function writeFile(module, name, bytes) {
  const folder = name.slice(0, name.lastIndexOf('/'));
  if (folder && !module.FS.analyzePath(folder).exists) module.FS.mkdirTree(folder);
  module.FS.writeFile(name, bytes);
}

export class Life {
  // root: the page; notes: the page's warnings; runtimeFiles: the names the program
  // reads; stallSeconds: how long a request may wait for its answer, or for more of it;
  // end(): takes the program's windows and sound away when it ends; begin(module): the
  // new program handed to the page's parts that call it, before it runs.
  constructor(root, notes, { runtimeFiles, stallSeconds, end, begin }) {
    this.status = root.querySelector('#status p');
    this.again = root.querySelector('#again');
    this.notes = notes;
    this.runtimeFiles = runtimeFiles;
    this.stallSeconds = stallSeconds;
    this.stalled = false;  // a request stalled: the next are made anew
    this.arriving = new Map();  // the runtime files on their way: name → written
    this.end = end;
    this.begin = begin;
    this.state = 'loading';
    this.page = null;
    this.again.addEventListener('click', () => this.start(this.page));
  }

  get running() { return this.state === 'running'; }

  say(text, again = '') {
    this.status.textContent = text;
    this.again.hidden = !again;
    this.again.textContent = again;
    if (again) this.again.focus();
  }

  print(line, error) {
    if (!error) return console.log(line);
    console.warn(line);
    this.notes.tell(line);
  }

  stop(text, again) {
    if (this.state === 'ended') return;
    this.state = 'ended';
    this.end();
    this.say(text, again);
  }

  ended(code) {
    this.stop(code === 0 ? 'Gorvix has ended.' : `Gorvix could not start (exit code ${code}).`,
              code === 0 ? 'Play again' : 'Try again');
  }

  failed(what) { this.stop('Gorvix stopped: ' + what + '.', 'Try again'); }

  // A runtime file's bytes, or null: one that cannot be had, or that stalls, is left out,
  // and the program says what it missed.
  fetchFile(name, anew) {
    return fetchWithin(name, this.stallSeconds, anew, async (response) => {
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
      return new Uint8Array(await response.arrayBuffer());
    }).catch((error) => {
      // The browser may hold on to a stalled request and answer the next from it.
      const stalled = error instanceof Stalled;
      if (stalled) this.stalled = true;
      this.print(`page: ${stalled ? error.message : `could not fetch ${name}: ${error.message}`}`, true);
      return null;
    });
  }

  // A wait for the program's runtime file at path: done() once it is in the program's
  // file system or left out, at once when it is not on its way.
  awaitFile(path, done) {
    const arriving = this.arriving.get(runtimeName(path));
    if (arriving) arriving.then(done);
    else done();
  }

  // A new program: its factory comes from gorvix.js; page is what its host calls.
  async start(page) {
    this.page = page;
    this.state = 'loading';
    this.say('Loading…');
    const createProgram = window.createGorvix;
    if (typeof createProgram !== 'function' || typeof WebAssembly !== 'object')
      return this.failed(await scriptProblem());
    // The program first, alone on the link: the launcher reads no runtime file. Once it
    // is compiled, the runtime files are fetched, all at once, while it starts; each goes
    // into its file system as it comes, and one the program opens before then is waited for.
    const anew = this.stalled;
    let compiled;
    try {
      compiled = await compileWasm(this.stallSeconds, anew);
    } catch (error) {
      if (error instanceof Stalled) this.stalled = true;
      return this.failed(error.message);
    }
    let made;
    const program = new Promise((resolve) => { made = resolve; });
    const arriving = this.arriving = new Map();
    for (const name of this.runtimeFiles) {
      arriving.set(name, Promise.all([this.fetchFile(name, anew), program]).then(([bytes, module]) => {
        if (bytes) writeFile(module, name, bytes);
        arriving.delete(name);
      }));
    }
    // An abort rejects the program's promise too, and onAbort has told it.
    createProgram({
      page,
      print: (line) => this.print(line, false),
      printErr: (line) => this.print(line, true),
      instantiateWasm: (imports, receive) => {
        instantiate(compiled, imports).then((instance) => receive(instance, compiled), (error) => this.failed(error.message));
        return {};
      },
      preRun: [(module) => {
        this.begin(module);
        made(module);
      }],
      onRuntimeInitialized: () => {
        this.state = 'running';
        this.say('');
      },
      onExit: (code) => this.ended(code),
      onAbort: (what) => this.failed(String(what)),
    }).catch(() => {});
  }
}
