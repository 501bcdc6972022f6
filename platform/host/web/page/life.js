// The program's life in the page: its runtime files fetched into its file system, its
// program loaded, its start, what it prints, and its end, told in the status panel
// with a way to play again; every failure in the page's own words.

const WASM = 'gorvix.wasm';
const SCRIPT = 'gorvix.js';

// The program's WebAssembly, compiled while it downloads where the server names its type.
async function loadWasm(imports) {
  let response;
  try {
    response = await fetch(WASM);
  } catch (error) {
    throw new Error(`could not load ${WASM} (${error.message}): the network or the server is not there; ` +
                    'a page played once before plays offline too');
  }
  if (!response.ok) throw new Error(`could not load ${WASM} (${response.status}): the site is incomplete`);
  try {
    if ((response.headers.get('Content-Type') || '').startsWith('application/wasm') && WebAssembly.instantiateStreaming)
      return await WebAssembly.instantiateStreaming(response, imports);
    return await WebAssembly.instantiate(await response.arrayBuffer(), imports);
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

export class Life {
  // root: the page; notes: the page's warnings; runtimeFiles: the names the program
  // reads; end(): takes the program's windows and sound away when it ends;
  // begin(module): the new program handed to the page's parts that call it, before it runs.
  constructor(root, notes, { runtimeFiles, end, begin }) {
    this.status = root.querySelector('#status p');
    this.again = root.querySelector('#again');
    this.notes = notes;
    this.runtimeFiles = runtimeFiles;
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

  // Every runtime file the build listed, fetched before the program starts; one that
  // cannot be had is left out, and the program says what it missed.
  async fetchFiles(names) {
    const files = [];
    for (const name of names) {
      try {
        const response = await fetch(name);
        if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
        files.push({ name, bytes: new Uint8Array(await response.arrayBuffer()) });
      } catch (error) {
        this.print(`page: could not fetch ${name}: ${error.message}`, true);
      }
    }
    return files;
  }

  // A new program: its factory comes from gorvix.js; page is what its host calls.
  async start(page) {
    this.page = page;
    this.state = 'loading';
    this.say('Loading…');
    const createProgram = window.createGorvix;
    if (typeof createProgram !== 'function' || typeof WebAssembly !== 'object')
      return this.failed(await scriptProblem());
    const files = await this.fetchFiles(this.runtimeFiles);
    // An abort rejects the program's promise too, and onAbort has told it.
    createProgram({
      page,
      print: (line) => this.print(line, false),
      printErr: (line) => this.print(line, true),
      instantiateWasm: (imports, receive) => {
        loadWasm(imports).then((result) => receive(result.instance), (error) => this.failed(error.message));
        return {};
      },
      preRun: [(module) => {
        this.begin(module);
        for (const { name, bytes } of files) {
          const folder = name.slice(0, name.lastIndexOf('/'));
          if (folder && !module.FS.analyzePath(folder).exists) module.FS.mkdirTree(folder);
          module.FS.writeFile(name, bytes);
        }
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
