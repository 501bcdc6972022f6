// The functions of web_bridge.h, linked into the program's .js. Each hands its work to
// the page (Module.page, made by the page's main.js), which owns the canvases, the
// events, the overlay and the sound; the waiting ones suspend the program until the
// page wakes it.
mergeInto(LibraryManager.library, {
  // Resumes the program from a wait. The program's exit ends the resumed run by an
  // ExitStatus, which is how it ends, not an error of the page's.
  $webResume: function (wakeUp, value) {
    try {
      wakeUp(value);
    } catch (e) {
      if (!(e instanceof ExitStatus)) throw e;
    }
  },

  WebSleep__deps: ['$webResume'],
  WebSleep: function (milliseconds, forEvent) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.sleep(milliseconds, !!forEvent, function (event) { webResume(wakeUp, event ? 1 : 0); });
    });
  },

  WebYield__deps: ['$webResume'],
  WebYield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.yieldNow(function () { webResume(wakeUp); });
    });
  },

  // Sleeps only for a file still on its way; at once (with no sleep) for any other, also
  // when the program is brought back from its sleep here.
  WebAwaitFile__deps: ['$webResume'],
  WebAwaitFile: function (path) {
    var name = UTF8ToString(path);
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.awaitFile(name, function () { webResume(wakeUp); });
    });
  },

  WebClockMilliseconds: function () {
    return performance.now();
  },

  WebRegisterKey: function (code, dik) {
    Module.page.registerKey(UTF8ToString(code), dik);
  },

  WebTakeEvent: function (to) {
    var e = Module.page.takeEvent();
    if (!e) return 0;
    var at = to >> 2;
    HEAP32[at] = e.type;
    HEAP32[at + 1] = e.window || 0;
    HEAP32[at + 2] = e.dik || 0;
    HEAP32[at + 3] = e.repeat ? 1 : 0;
    HEAP32[at + 4] = e.mods || 0;
    HEAP32[at + 5] = e.x || 0;
    HEAP32[at + 6] = e.y || 0;
    HEAP32[at + 7] = e.button || 0;
    stringToUTF8(e.text || '', to + 32, 16);
    HEAP32[at + 12] = e.pad || 0;
    HEAP32[at + 13] = e.value || 0;
    return 1;
  },

  WebCreateWindow: function (window, title, width, height, scale, fullscreen, visible, borderless) {
    Module.page.createWindow(window, UTF8ToString(title), width, height, scale, !!fullscreen, !!visible, !!borderless);
  },

  WebDestroyWindow: function (window) {
    Module.page.destroyWindow(window);
  },

  WebShowWindow: function (window, visible) {
    Module.page.showWindow(window, !!visible);
  },

  WebSetWindowTitle: function (window, title) {
    Module.page.setWindowTitle(window, UTF8ToString(title));
  },

  WebSetWindowIcon: function (rgba, width, height) {
    Module.page.setIcon(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
  },

  WebPresent: function (window, rgba, width, height, top, rows) {
    Module.page.present(window, HEAPU8, rgba, width, height, top, rows);
  },

  WebWindowHasFocus: function (window) {
    return Module.page.hasFocus(window) ? 1 : 0;
  },

  WebSetWindowFullscreen: function (window, fullscreen) {
    Module.page.setWindowFullscreen(window, !!fullscreen);
  },

  WebWindowIsFullscreen: function (window) {
    return Module.page.isWindowFullscreen(window) ? 1 : 0;
  },

  WebSetCursorVisible: function (visible) {
    Module.page.setCursorVisible(!!visible);
  },

  WebSetTextField: function (window, field, present, x, y, width, height) {
    Module.page.setTextField(window, field, present ? { x: x, y: y, width: width, height: height } : null);
  },

  WebPreferredScale: function (width, height) {
    return Module.page.preferredScale(width, height);
  },

  WebRefreshMicroseconds: function () {
    return Module.page.refreshMicroseconds();
  },

  WebMessageBox__deps: ['$webResume'],
  WebMessageBox: function (caption, text) {
    var c = UTF8ToString(caption), t = UTF8ToString(text);
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.messageBox(c, t, function () { webResume(wakeUp); });
    });
  },

  WebReadClipboard__deps: ['$webResume', 'malloc'],
  WebReadClipboard: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.readClipboard().then(function (text) {
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        if (at) stringToUTF8(text, at, size);
        webResume(wakeUp, at);
      });
    });
  },

  WebWriteClipboard: function (text) {
    Module.page.writeClipboard(UTF8ToString(text));
  },

  WebOpenAudio__deps: ['$webResume'],
  WebOpenAudio: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.openAudio(function (frames) {
        const at = Module._WebAudioRender(frames);
        return { at: at, heap: HEAPF32, playing: Module._WebAudioPlaying() !== 0 };
      }).then(function (rate) { webResume(wakeUp, rate); }, function () { webResume(wakeUp, 0); });
    });
  },

  WebCloseAudio: function () {
    Module.page.closeAudio();
  },

  WebRestAudio: function (rest) {
    Module.page.restAudio(rest !== 0);
  },

  WebWakeAudio: function () {
    Module.page.wakeAudio();
  },
});
