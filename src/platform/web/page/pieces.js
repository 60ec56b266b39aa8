// The package's pieces: every atlas page and music piece outside the start-up package
// (pieces.json in it lists them, with their sizes and digests) is fetched the first time the game
// asks for its file, checked against its digest, written into the program's file system at the
// path the game reads it by, and kept in the page's cache (keyed by its digest) for later visits
// and for playing offline. Once the game's first screens are up (fetchRest), the pieces no one has
// asked for yet come one at a time at low priority, behind anything the game waits for, so that a
// later race plays offline too. Runs after page.js, before motorcycle.js.
'use strict';
(function () {
  const Module = window.Module;
  const kCache = 'motorcycle-pieces';
  const kRetryAfterFailureMs = 5000;   // a piece asked for again this long after its fetch failed is fetched again
  const kStartRetryMs = 2000;          // while the game starts, a failed piece is fetched again after this
  const kKeepDelayMs = 3000;           // the service worker's copy of the start-up files waits this long after the first screens are up
  const kRestDelayMs = 5000;           // and the rest of the pieces this long after that
  const pieces = new Map();            // key -> { received, total, state: 'fetching'|'here'|'failed', failedAt, background }
  let index = null;
  let restStarted = false;
  let foreground = 0;                  // fetches the game waits for, under way
  const idleWaiters = [];
  const wantedLater = new Map();       // key -> calls for when it is here (see later)
  const kKeepAfterIdleMs = 500;        // fetched pieces go into the cache this long after the game stops waiting for any
  const unkept = [];                   // fetched pieces still to go into the cache: { url, bytes }
  let keeping = false;

  function listed() {
    if (index) return index;
    try {
      index = JSON.parse(new TextDecoder().decode(Module.FS.readFile('/pieces.json')));
    } catch (e) {
      index = {};
    }
    return index;
  }
  // A path as the game reads it ("./art/page3.png", "/sound/x.ogg") to its key ("art/page3.png").
  function keyOf(path) { return String(path).replace(/^(\.\/|\/)+/, ''); }
  function inFileSystem(key) {
    try { return Module.FS.analyzePath('/' + key).exists; } catch (e) { return false; }
  }
  function entry(key) {
    let e = pieces.get(key);
    if (!e) {
      const info = listed()[key];
      e = { received: 0, total: info ? info.bytes : 0, state: null, failedAt: 0, background: false };
      if (inFileSystem(key)) { e.state = 'here'; e.received = e.total; }
      pieces.set(key, e);
    }
    return e;
  }
  function notice(text) {
    const element = document.getElementById('notice');
    if (!element) return;
    element.textContent = text;
    element.hidden = !text;
  }
  function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
  }
  async function digestOf(bytes) {
    if (!window.crypto || !crypto.subtle) return null;  // not a secure context: the size is the check
    return hex(await crypto.subtle.digest('SHA-256', bytes)).slice(0, 16);
  }
  async function openCache() {
    try { return window.caches ? await caches.open(kCache) : null; } catch (e) { return null; }
  }
  // The addresses the cache holds, read as the page starts (long before the game asks for a
  // piece): a piece known not to be kept is fetched at once, inside the game's call, so that its
  // request goes out while the game goes on with its start (opening the display holds the page
  // thread for a while). Null until read, and without a cache.
  let keptUrls = null;
  openCache().then(async function (cache) {
    if (cache) keptUrls = new Set((await cache.keys()).map(function (request) { return request.url; }));
  }).catch(function () {});
  function absolute(url) { return new URL(url, window.location.href).href; }
  // Reads a response's body, counting the bytes as they come.
  async function readCounting(response, e) {
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const step = await reader.read();
      if (step.done) break;
      parts.push(step.value);
      length += step.value.length;
      e.received = Math.min(length, e.total || length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes;
  }
  // Puts fetched pieces into the cache one after another, once no piece the game waits for is on
  // its way and its first frames with them are drawn: the cache's copy holds the page thread for
  // a while, and a screen waiting for its pieces should not wait for that as well.
  function keepInCache(url, bytes) {
    unkept.push({ url: url, bytes: bytes });
    if (keeping) return;
    keeping = true;
    setTimeout(keepNext, kKeepAfterIdleMs);
  }
  function keepNext() {
    if (foreground > 0) {
      idleWaiters.push(function () { setTimeout(keepNext, kKeepAfterIdleMs); });
      return;
    }
    const next = unkept.shift();
    if (!next) { keeping = false; return; }
    openCache()
      .then(function (cache) {
        if (!cache) return;
        return cache.put(next.url, new Response(next.bytes, { headers: { 'Content-Type': 'application/octet-stream' } }))
          .then(function () { if (keptUrls) keptUrls.add(absolute(next.url)); });
      })
      .catch(function () {})
      .finally(function () { setTimeout(keepNext, 0); });
  }
  function fetchPiece(key, e) {
    const info = listed()[key];
    if (!info) return Promise.reject(new Error('no such piece'));
    const url = key + '?v=' + info.digest;
    let sent = null;
    if (keptUrls && !keptUrls.has(absolute(url))) {
      sent = fetch(url, { priority: e.background ? 'low' : 'high' });
      sent.catch(function () {});  // its failure is handled where it is awaited
    }
    return receivePiece(key, e, info, url, sent);
  }
  // The piece from the cache, or else from `sent` (its request, when already made) or a fetch;
  // checked, then written into the program's file system. A piece already sent for does not wait
  // for the cache to open (in a browser just started that takes a while).
  async function receivePiece(key, e, info, url, sent) {
    let bytes = null;
    if (!sent) {
      const cache = await openCache();
      const kept = cache ? await cache.match(url) : null;
      if (kept) bytes = new Uint8Array(await kept.arrayBuffer());
    }
    if (!bytes || bytes.length !== info.bytes) {
      const response = await (sent || fetch(url, { priority: e.background ? 'low' : 'high' }));
      if (!response.ok) throw new Error('HTTP ' + response.status);
      bytes = await readCounting(response, e);
      const digest = await digestOf(bytes);
      if (bytes.length !== info.bytes || (digest !== null && digest !== info.digest)) {
        // The server has another build now: trying again cannot help.
        const error = new Error('its bytes are not this build\'s');
        error.stale = true;
        throw error;
      }
      keepInCache(url, bytes);
    }
    const slash = key.lastIndexOf('/');
    if (slash > 0) Module.FS.mkdirTree('/' + key.slice(0, slash));
    Module.FS.writeFile('/' + key, bytes);
  }
  function start(key, e, background) {
    e.state = 'fetching';
    e.received = 0;
    e.background = background;
    if (!background) ++foreground;
    fetchPiece(key, e).then(function () {
      e.state = 'here';
      e.received = e.total;
      const calls = wantedLater.get(key) || [];
      wantedLater.delete(key);
      for (const call of calls) call();
    }, function (error) {
      e.state = 'failed';
      e.received = 0;
      e.failedAt = performance.now();
      console.warn('piece ' + key + ' could not be fetched (' + error.message + ')');
      if (error.stale) {
        notice('The game has been updated: reload the page to play the new version.');
        return;
      }
      // While the game starts it waits for its first screens' pieces: those are tried again.
      if (!restStarted && !background) {
        notice('The connection dropped: trying again…');
        setTimeout(function () { if (e.state === 'failed') { notice(''); start(key, e, false); } }, kStartRetryMs);
      }
    }).finally(function () {
      if (!background) --foreground;
      if (foreground === 0) while (idleWaiters.length) idleWaiters.shift()();
    });
  }

  const api = {
    here: function (path) {
      const e = entry(keyOf(path));
      return e.state === 'here';
    },
    request: function (path) {
      const key = keyOf(path);
      const e = entry(key);
      if (e.state === 'here' || e.state === 'fetching') return;
      if (e.state === 'failed' && performance.now() - e.failedAt < kRetryAfterFailureMs) return;
      start(key, e, false);
    },
    retry: function (path) {
      const key = keyOf(path);
      const e = entry(key);
      if (e.state === 'failed') start(key, e, false);
    },
    progress: function (path) {
      const key = keyOf(path);
      const e = entry(key);
      return { received: e.state === 'here' ? e.total : e.received, total: e.total,
               failed: e.state === 'failed' || (!listed()[key] && e.state !== 'here') };
    },
    // Bytes of the pieces the game is waiting for (received, in all), for the page's preloader.
    waited: function () {
      let received = 0, total = 0;
      for (const e of pieces.values()) {
        if (e.background || e.state === null) continue;
        received += e.state === 'here' ? e.total : e.received;
        total += e.total;
      }
      return { received: received, total: total };
    },
    // Calls `done` once no piece the game waits for is on its way.
    whenIdle: function (done) {
      if (foreground === 0) done();
      else idleWaiters.push(done);
    },
    // Calls `done` once the file is here, fetching it first among the rest (see fetchRest): for
    // what may come late, as the menus' music, which starts when it has come.
    later: function (path, done) {
      const key = keyOf(path);
      const e = entry(key);
      if (e.state === 'here') { done(); return; }
      if (!wantedLater.has(key)) wantedLater.set(key, []);
      wantedLater.get(key).push(done);
      if (e.state === 'failed' && restStarted) start(key, e, true);
    },
    fetchRest: function () {
      if (restStarted) return;
      restStarted = true;
      setTimeout(function () { if (Module.keepPackage) Module.keepPackage(); }, kKeepDelayMs);
      setTimeout(async function () {
        const keys = Object.keys(listed());
        const first = keys.filter(function (key) { return wantedLater.has(key); });
        for (const key of first.concat(keys.filter(function (key) { return !wantedLater.has(key); }))) {
          const e = entry(key);
          if (e.state !== null && !(e.state === 'failed' && wantedLater.has(key))) continue;  // here, asked for, or failed
          while (foreground > 0) await new Promise(function (resolve) { idleWaiters.push(resolve); });
          if (e.state === 'here' || e.state === 'fetching') continue;
          start(key, e, true);
          while (e.state === 'fetching') await new Promise(function (resolve) { setTimeout(resolve, 50); });
        }
        pruneCache();
      }, kKeepDelayMs + kRestDelayMs);
    },
  };
  // Pieces of earlier builds that this one does not list go from the cache.
  async function pruneCache() {
    const cache = await openCache();
    if (!cache) return;
    const wanted = new Set(Object.entries(listed()).map(function ([key, info]) {
      return new URL(key + '?v=' + info.digest, window.location.href).href;
    }));
    for (const request of await cache.keys())
      if (!wanted.has(request.url)) cache.delete(request);
  }
  Module.pieces = api;
})();
