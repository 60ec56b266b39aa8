// The page around the game: the preloader with the real download progress, the command line from
// the address (?race=SLOT&autopilot=1&seed=N), the persisted save folder, starting audio on the
// first gesture and pausing it while the page is hidden. Runs before motorcycle.js.
'use strict';
(function () {
  const progressBar = document.getElementById('progress');
  const statusLine = document.getElementById('status');
  const preloader = document.getElementById('preloader');
  const failure = document.getElementById('failure');

  // Download progress: the program (motorcycle.wasm, fetched here) and the data package (the
  // loader reports it through setStatus), by bytes.
  const loaded = { wasm: 0, data: 0 };
  const total = { wasm: 0, data: 0 };
  let shownShare = 0;
  function showProgress() {
    // Only once both sizes are known is the share a share of the whole; it never goes back.
    if (total.wasm <= 0 || total.data <= 0) return;
    const all = total.wasm + total.data;
    const done = loaded.wasm + loaded.data;
    const share = Math.max(shownShare, Math.min(1, done / all));
    shownShare = share;
    progressBar.style.width = (share * 100).toFixed(1) + '%';
    preloader.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    statusLine.textContent = 'Loading… ' + (done / 1048576).toFixed(1) + ' of ' + (all / 1048576).toFixed(1) + ' MB';
  }
  function fail(message) {
    failure.textContent = message;
    failure.hidden = false;
  }

  // A refused address: the game's one-line reason, and the way to the plain start.
  function refuse(reason) {
    fail('This address cannot start the game: ' + reason.replace(/^motorcycle: /, '') + '. ');
    const start = document.createElement('a');
    start.href = window.location.pathname;
    start.textContent = 'Start the game';
    failure.append(start);
  }

  // The command line the address asks for; only the options a player's link may carry. Their
  // values go to the game as they are: it checks them, and a value it refuses comes back
  // through onRefused.
  function argumentsFromAddress(search) {
    const params = new URLSearchParams(search);
    const args = [];
    const race = params.get('race');
    if (race !== null) args.push('--race', race);
    if (params.get('autopilot') === '1') args.push('--autopilot');
    const seed = params.get('seed');
    if (seed !== null) args.push('--seed', seed);
    return args;
  }

  let saving = false;
  let saveAgain = false;
  const Module = {
    arguments: argumentsFromAddress(window.location.search),
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) {
      // The game's own log lines (stderr) are information, not faults of the page.
      console.info(text);
    },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        loaded.data = Number(m[1]);
        total.data = Number(m[2]);
        showProgress();
      }
    },
    // Fetches the program with progress, then hands it to the runtime.
    instantiateWasm: function (imports, receive) {
      fetch('motorcycle.wasm').then(function (response) {
        if (!response.ok) throw new Error('motorcycle.wasm: ' + response.status);
        total.wasm = Number(response.headers.get('Content-Length')) || 0;
        const reader = response.body.getReader();
        const parts = [];
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) return;
            parts.push(step.value);
            loaded.wasm += step.value.length;
            if (loaded.wasm > total.wasm) total.wasm = loaded.wasm;
            showProgress();
            return pump();
          });
        }
        return pump().then(function () { return new Blob(parts).arrayBuffer(); });
      }).then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (result) {
        receive(result.instance, result.module);
      }).catch(function (e) {
        fail('The game could not start: ' + e.message);
      });
      return {};
    },
    // The save folder: IndexedDB behind /saves, read before the game starts.
    preRun: [function () {
      Module.FS.mkdir('/saves');
      Module.FS.mount(Module.IDBFS, {}, '/saves');
      Module.addRunDependency('saves');
      Module.FS.syncfs(true, function (error) {
        if (error) console.warn('save store: the saved career could not be read (' + error + ')');
        Module.removeRunDependency('saves');
      });
      // One tab of the origin at a time saves the career: the first holds this lock until it
      // closes; a later tab learns it is taken (savesLockHeld false) and plays without saving.
      if (navigator.locks) {
        Module.addRunDependency('savesLock');
        navigator.locks.request('motorcycle-saves', { ifAvailable: true }, function (lock) {
          Module.savesLockHeld = lock !== null;
          Module.removeRunDependency('savesLock');
          return lock ? new Promise(function () {}) : undefined;
        }).catch(function () {
          Module.removeRunDependency('savesLock');
        });
      }
    }],
    onRuntimeInitialized: function () {
      preloader.classList.add('done');
      document.getElementById('canvas').focus();
    },
    // Copies the save folder to IndexedDB; one copy at a time, another after it when asked meanwhile.
    persistSaves: function () {
      if (saving) { saveAgain = true; return; }
      saving = true;
      Module.FS.syncfs(false, function (error) {
        saving = false;
        if (error) console.warn('save store: the career could not be kept (' + error + ')');
        if (saveAgain) { saveAgain = false; Module.persistSaves(); }
        else if (Module.onSavesKept) Module.onSavesKept();
      });
    },
    savesPending: function () { return saving || saveAgain; },
    // After every pass of the main loop: its time in ms and when it began (the last 600 are
    // kept, for measuring), and whether the state dump is wanted.
    passTimes: [],
    passStarts: [],
    afterPass: function (ms) {
      const times = Module.passTimes;
      const starts = Module.passStarts;
      if (times.length >= 600) {
        times.splice(0, times.length - 599);
        starts.splice(0, starts.length - 599);
      }
      times.push(ms);
      starts.push(performance.now() - ms);
      return Module.stateWanted ? 1 : 0;
    },
    // The state dump, for the page's tests: Module.requestState().then(json => ...).
    requestState: function () {
      return new Promise(function (resolve) {
        Module.onState = function (text) { resolve(JSON.parse(text)); };
        Module.stateWanted = true;
      });
    },
    onAbort: function (what) { fail('The game stopped: ' + what); },
    onRefused: refuse,
  };
  window.Module = Module;

  // Browsers start audio on a gesture only; a hidden page is paused and silent.
  let audioContext = null;
  function startAudio() {
    if (!Module.startAudio) return;
    audioContext = Module.startAudio();
    if (!document.hidden && audioContext.state !== 'running') audioContext.resume();
  }
  for (const type of ['pointerdown', 'keydown', 'touchend'])
    window.addEventListener(type, startAudio, { capture: true, passive: true });
  document.addEventListener('visibilitychange', function () {
    if (!audioContext) return;
    if (document.hidden) audioContext.suspend();
    else audioContext.resume();
  });
  // Pinch and double-tap zoom, and the page's own scrolling, stay off during play.
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
  if (!window.WebAssembly) fail('This browser cannot run the game (no WebAssembly).');
})();
