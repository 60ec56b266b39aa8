// The page around the game: the preloader with the real download progress, the command line from
// the address (?race=SLOT&autopilot=1&seed=N&motion=smooth|classic|smooth-always), the persisted
// save folder (or a notice that nothing is kept), starting audio on the first gesture and pausing
// it while the page is hidden, the phone held upright, the page's own history entry for the back
// gesture, and what the player is told when the game cannot run here. Runs before motorcycle.js.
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
    // Then the pieces the game's first screens wait for (pieces.js), once it asks for them.
    const pieces = Module.pieces && Module.runtimeStarted ? Module.pieces.waited() : { received: 0, total: 0 };
    const all = total.wasm + total.data + pieces.total;
    const done = loaded.wasm + loaded.data + pieces.received;
    // Until the program runs, the pieces its first screens need are not known: the program and
    // the start-up part fill the first half of the bar (they are about half of the bytes).
    const reach = Module.runtimeStarted ? 1 : 0.5;
    const share = Math.max(shownShare, Math.min(1, done / all) * reach);
    shownShare = share;
    progressBar.style.width = (share * 100).toFixed(1) + '%';
    preloader.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    statusLine.textContent = 'Loading… ' + (done / 1048576).toFixed(1) + ' of ' + (all / 1048576).toFixed(1) + ' MB';
  }
  // The first reason given wins: a later, vaguer one (the program's start failing because of
  // it) does not replace it.
  function fail(message) {
    if (!failure.hidden) return;
    failure.textContent = message;
    failure.hidden = false;
  }
  // A line over the game for a few seconds, for things the player should know once.
  function notify(message) {
    const notice = document.getElementById('notice');
    notice.textContent = message;
    notice.hidden = false;
    setTimeout(function () { notice.hidden = true; }, 8000);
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
    const motion = params.get('motion');
    if (motion !== null) args.push('--motion', motion);
    return args;
  }

  let saving = false;
  let saveAgain = false;
  let storageRefused = false;
  function storageUsable() {
    try { return !!window.indexedDB; } catch (e) { return false; }  // a sandboxed frame may throw
  }
  function refuseStorage(why) {
    if (storageRefused) return;
    storageRefused = true;
    console.warn('save store: the career cannot be kept in this browser (' + why + ')');
  }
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
    // The save folder: IndexedDB behind /saves, read before the game starts. Without IndexedDB,
    // or when the browser refuses to open it (a private window, a sandboxed frame), the folder
    // lives in memory: the game plays, and the player is told once that nothing is kept.
    preRun: [function () {
      Module.FS.mkdir('/saves');
      if (!storageUsable()) { refuseStorage('no IndexedDB'); return; }
      Module.FS.mount(Module.IDBFS, {}, '/saves');
      Module.addRunDependency('saves');
      try {
        Module.FS.syncfs(true, function (error) {
          if (error) refuseStorage(error);
          Module.removeRunDependency('saves');
        });
      } catch (error) {
        refuseStorage(error);
        Module.removeRunDependency('saves');
      }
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
      // The preloader stays until the pieces the first screens wait for are here, its bar going on
      // with them.
      Module.runtimeStarted = true;
      const following = setInterval(showProgress, 100);
      setTimeout(function () {
        Module.pieces.whenIdle(function () {
          clearInterval(following);
          showProgress();  // every byte it waited for is here: the bar is full as it goes
          preloader.classList.add('done');
        });
      }, 0);
      document.getElementById('canvas').focus();
      if (storageRefused) notify('Progress will not be saved: this browser does not let the game keep it here.');
      // The service worker's copy of the start-up files waits until the first screens are up
      // (pieces.js calls keepPackage then); a run that never shows them registers it later.
      setTimeout(keepPackage, kKeepPackageLatestMs);
    },
    // The game's own words for a start that failed (the page shows it); see fail.
    startFailed: function (reason) { fail('The game could not start: ' + reason + '.'); },
    cannotDraw: function () {
      fail('This browser cannot show the game: it needs WebGL 2 graphics, which are switched off or not ' +
           'available here. Turn on hardware acceleration in the browser\'s settings, or try an up-to-date browser.');
    },
    // Copies the save folder to IndexedDB; one copy at a time, another after it when asked meanwhile.
    persistSaves: function () {
      if (storageRefused) return;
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
  Module.keepPackage = function () { keepPackage(); };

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
  // The page's own history entry above the one it was opened at: the browser's back (a phone's
  // back gesture) comes back to it at once and reaches the game as its back key, which pauses a
  // race, asks before a race is left and otherwise leaves (Module.leavePage). Browsers skip
  // entries a page adds before any gesture, so a missing one is put back at each gesture too.
  let backPresses = 0;
  let leaving = false;
  function holdHistoryEntry() {
    if (leaving || (history.state && history.state.motorcycle)) return;
    history.pushState({ motorcycle: true }, '');
  }
  window.addEventListener('popstate', function () {
    if (leaving) return;
    ++backPresses;
    holdHistoryEntry();
  });
  for (const type of ['pointerdown', 'keydown'])
    window.addEventListener(type, holdHistoryEntry, { capture: true, passive: true });
  holdHistoryEntry();
  Module.takeBackPresses = function () {
    const n = backPresses;
    backPresses = 0;
    return n;
  };
  Module.leavePage = function () {
    leaving = true;
    history.go(-2);  // past the page's own entry to the page before the game
  };

  // A touch screen held upright is asked to turn sideways (page.css); meanwhile the game is
  // covered, and a race pauses as when the page loses focus.
  const uprightQuery = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  Module.upright = function () { return uprightQuery.matches ? 1 : 0; };

  // Full screen on a phone also holds the screen in landscape, where the browser lets a page.
  const coarsePointer = window.matchMedia('(pointer: coarse)');
  document.addEventListener('fullscreenchange', function () {
    const orientation = screen.orientation;
    if (!document.fullscreenElement || !coarsePointer.matches || !orientation || !orientation.lock) return;
    orientation.lock('landscape').catch(function () { /* not allowed here: the player turns it */ });
  });

  // The service worker (sw.js) keeps the start-up files for the next visit and for playing
  // offline. It is registered once the game's first screens are up, so its copy never competes
  // with the first download.
  const kKeepPackageLatestMs = 30000;
  let packageKept = false;
  function keepPackage() {
    if (packageKept || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    packageKept = true;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('the game cannot be kept for offline play (' + error + ')');
    });
  }

  // Pinch and double-tap zoom, and the page's own scrolling, stay off during play.
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
  if (!window.WebAssembly) fail('This browser cannot run the game (no WebAssembly).');
})();
