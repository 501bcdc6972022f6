// The program's life in the page: its runtime files fetched into its file system, its
// start, what it prints, and its end, told in the status line and the log.

export class Life {
  // root: the page; end(): takes the program's windows and sound away when it ends.
  constructor(root, end) {
    this.status = root.querySelector('#status');
    this.log = root.querySelector('#log');
    this.end = end;
    this.state = 'loading';
  }

  get running() { return this.state === 'running'; }

  say(text) { this.status.textContent = text; }

  print(line, error) {
    if (!error) return console.log(line);
    console.warn(line);
    this.log.hidden = false;
    this.log.textContent += line + '\n';
  }

  ended(code) {
    if (this.state === 'ended') return;
    this.state = 'ended';
    this.end();
    this.say(code === 0 ? 'Gorvix has ended. Reload the page to play again.'
                        : `Gorvix could not start (exit code ${code}). Reload the page to try again.`);
  }

  failed(what) {
    this.state = 'ended';
    this.say('Gorvix stopped: ' + what);
  }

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

  // createProgram: the program's factory (gorvix.js); page: what its host calls;
  // attach(module): the running program handed to the page's parts that call it.
  async start(createProgram, runtimeFiles, page, attach) {
    this.say('Loading…');
    const files = await this.fetchFiles(runtimeFiles);
    await createProgram({
      page,
      print: (line) => this.print(line, false),
      printErr: (line) => this.print(line, true),
      preRun: [(module) => {
        attach(module);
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
    });
  }
}
