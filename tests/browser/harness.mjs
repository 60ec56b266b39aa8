// What the browser tests share: a static server for the web build, Debian's Chromium through
// Playwright, and helpers that read the game's state dump and its saves from the page.
import { before, after } from 'node:test';
import { createServer } from 'node:http';
import { mkdir, mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { accessSync, constants } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

// The web build under test ($WEB_BUILD), and where screenshots and measured figures go for people
// to look at ($WEB_ARTIFACTS, else the build's test-artifacts folder).
export const webBuild = path.resolve(process.env.WEB_BUILD || '../../build-web');
export const artifacts = path.resolve(process.env.WEB_ARTIFACTS || path.join(webBuild, 'test-artifacts'));

// The smallest phone the game supports: 844x390 CSS pixels at 3 device pixels each, touch only.
export const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 at a free port; resolves to { url, close, served }, where
// `served.bytes` counts the bytes sent. Set `onRequest(path)` on the result to see each request.
// With `gzip`, bodies go compressed to a browser that takes gzip, as a web server would send them.
export async function serve(root, { gzip = false } = {}) {
  const served = { bytes: 0 };
  const handle = { onRequest: null };
  const server = createServer(async (request, response) => {
    if (handle.onRequest) handle.onRequest(request.url);
    try {
      const address = new URL(request.url, 'http://localhost');
      const relative = decodeURIComponent(address.pathname === '/' ? '/index.html' : address.pathname);
      const file = path.join(root, path.normalize(relative));
      if (!file.startsWith(path.resolve(root) + path.sep)) throw new Error('outside the build');
      let body = await readFile(file);
      const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
      if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = gzipSync(body, { level: 6 });
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      served.bytes += body.length;
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return Object.assign(handle, { url: `http://127.0.0.1:${port}/`, served, close: () => new Promise((r) => server.close(r)) });
}

// The Chromium to drive: $CHROMIUM, else `chromium` on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch { /* next */ }
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

const kLaunch = {
  headless: true,
  // WebGL 2 in software: SwiftShader through ANGLE.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--disable-background-timer-throttling',
         '--disable-renderer-backgrounding', '--autoplay-policy=user-gesture-required'],
};

export async function launch() {
  return chromium.launch({ executablePath: findChromium(), ...kLaunch });
}

// A browser with a profile of its own in `userDataDir` (not an incognito context, which a page
// cannot be installed from); `options` as for a new context. Resolves to its one context.
export async function launchProfile(userDataDir, options) {
  return chromium.launchPersistentContext(userDataDir, { executablePath: findChromium(), ...kLaunch, ...options });
}

// One static server of the web build (`gzip` as for serve) and one Chromium for a whole test file:
// node:test's before starts them (and makes the artifacts folder), its after closes them. A file's
// own top-level before hooks run alongside this one, not after it, so they must not use them.
// Each test opens its pages in a context of its own, so that no storage, service worker or route
// carries over from one test to the next.
export function webSession({ gzip = false } = {}) {
  const session = {
    server: null,
    browser: null,
    get url() { return session.server.url; },

    // Runs body(context) in a fresh context made with `options` as for browser.newContext, and
    // closes it after; resolves to what body returns. `setUp(context)` may change the context
    // before any page loads (init scripts). With `profile`, the context is a browser of its own
    // with a persistent profile in a new folder, removed after (a page can be installed only
    // from such a one, and its service worker outlives a reload of it).
    async withContext({ setUp, profile = false, ...options }, body) {
      const folder = profile ? await mkdtemp(path.join(tmpdir(), 'motorcycle-profile-')) : null;
      try {
        const context = folder ? await launchProfile(folder, options) : await session.browser.newContext(options);
        try {
          if (setUp) await setUp(context);
          return await body(context);
        } finally {
          await context.close();
        }
      } finally {
        if (folder) await rm(folder, { recursive: true, force: true });
      }
    },

    // The game at `address` (after the server's root: '', '?race=11', 'page.css') opened by
    // openGame in a fresh context as withContext makes it; body(page, context).
    async withGame(address, options, body) {
      return session.withContext(options, async (context) => body(await openGame(context, session.url + address), context));
    },
  };
  before(async () => {
    await mkdir(artifacts, { recursive: true });
    session.server = await serve(webBuild, { gzip });
    session.browser = await launch();
    // The browser's own start-up (its first page costs a second here) is no part of the game's.
    const warm = await session.browser.newPage();
    await warm.goto(session.server.url + 'page.css');
    await warm.close();
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}

// Opens the game in a new page of `context`; the page records console errors and page errors.
// The browser's own look for /favicon.ico, made when a test shows a page without an icon (the
// page.css a history test starts from), is none of the game's.
export async function openGame(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.location().url.endsWith('/favicon.ico')) page.errors.push(message.text());
  });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(url);
  return page;
}

// The game's state dump, as the page hands it over between passes of the main loop.
export async function state(page, timeoutMs = 30000) {
  return page.evaluate((ms) => Promise.race([
    window.Module.requestState(),
    new Promise((_, reject) => setTimeout(() => reject(new Error('no state from the game')), ms)),
  ]), timeoutMs);
}

// The state of the main menu standing still and taking presses: the intro and any screen change over.
export const atMenu = (s) => s.currentScreen === 'mainMenu' && !s.transitioning && !s.introPlaying &&
  s.pressables.some((p) => p.name === 'play_btn');

// Polls the state until `accept(state)` holds; returns that state. Fails with the last state seen.
export async function waitForState(page, accept, what, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    try {
      last = await state(page, Math.max(1000, until - Date.now()));
      if (accept(last)) return last;
    } catch (e) {
      if (!String(e).includes('no state') && !String(e).includes('requestState')) throw e;
    }
    await page.waitForTimeout(250);
  }
  const seen = last ? JSON.stringify({ currentScreen: last.currentScreen, racePhase: last.racePhase, frame: last.frame }) : 'nothing';
  throw new Error(`timed out waiting for ${what}; last state: ${seen}`);
}

// Stage points to page pixels: the part of the stage the canvas shows (the backend publishes it
// as Module.shownStage) laid over the canvas.
export async function stageToPage(page) {
  const box = await page.locator('#canvas').boundingBox();
  const shown = await page.evaluate(() => window.Module.shownStage || { x: 0, y: 0, width: 640, height: 480 });
  const scale = { x: box.width / shown.width, y: box.height / shown.height };
  return { scale, at: (x, y) => ({ x: box.x + (x - shown.x) * scale.x, y: box.y + (y - shown.y) * scale.y }) };
}

// The centre of the pressable called `name` in page pixels.
export async function pressablePoint(page, name) {
  const s = await state(page);
  const found = (s.pressables || []).find((p) => p.name === name);
  if (!found) throw new Error(`nothing called ${name} to press; pressables: ${(s.pressables || []).map((p) => p.name).join(', ')}`);
  return (await stageToPage(page)).at(found.x + found.w / 2, found.y + found.h / 2);
}

// Fingers on the touch screen through the DevTools protocol: resolves to touch(type, fingers),
// where type is touchStart, touchMove or touchEnd and `fingers` is every finger down after the
// change, as { id, x, y } in stage pixels.
export async function touchScreen(page, context) {
  const cdp = await context.newCDPSession(page);
  const view = await stageToPage(page);
  const at = ({ id, x, y }) => ({ id, ...view.at(x, y) });
  return (type, fingers) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: fingers.map(at) });
}

// The centre of the pressable called `name`, in stage pixels.
export async function stageCentre(page, name) {
  const s = await state(page);
  const found = (s.pressables || []).find((p) => p.name === name);
  if (!found) throw new Error(`nothing called ${name} to press; pressables: ${(s.pressables || []).map((p) => p.name).join(', ')}`);
  return { x: found.x + found.w / 2, y: found.y + found.h / 2 };
}

// From the main menu by keys to the first open track's race: the arrow shows the focus on PLAY,
// then the first open track, then PROCEED on its bet panel. The race screen (or the first race's
// help) is next.
export async function raceFirstTrackByKeys(page) {
  await waitForState(page, (s) => s.mainMenuActive === true, 'the main menu taking keys');
  await page.keyboard.press('ArrowDown');  // shows the focus on PLAY
  await page.keyboard.press('Enter');
  await waitForState(page, (s) => s.trackSelectWired === true && !s.transitioning, 'the track selection');
  await page.keyboard.press('ArrowRight');  // the focus on the first open track
  await page.keyboard.press('Enter');
  await waitForState(page, (s) => s.openPanel === 'bet', 'the bet panel');
  await page.keyboard.press('Enter');  // PROCEED
}

// FNV-1a 64 of `bytes`, as a BigInt: the checksum that closes a store file and a ghost file.
export function fnv1a(bytes) {
  let hash = 0xcbf29ce484222325n;
  for (const byte of bytes) {
    hash ^= BigInt(byte);
    hash = (hash * 0x100000001b3n) & 0xffffffffffffffffn;
  }
  return hash;
}

// The career's store file in the page's file system (IndexedDB keeps the folder).
export const storePath = '/saves/motorCycle_userData.store';

// A store file's `body` closed by its checksum line (FNV-1a 64 of every byte above it, in hex).
export const withChecksum = (body) => body + 'checksum ' + fnv1a(Buffer.from(body, 'utf8')).toString(16).padStart(16, '0') + '\n';

// The store file the page holds now, as text.
export async function storeText(page) {
  return page.evaluate((file) => window.Module.FS.readFile(file, { encoding: 'utf8' }), storePath);
}

// Replaces the store file as the page keeps it, and waits until IndexedDB holds it.
export async function keepStoreFile(page, text) {
  await page.evaluate(([file, contents]) => new Promise((resolve) => {
    window.Module.FS.writeFile(file, contents);
    window.Module.onSavesKept = resolve;
    window.Module.persistSaves();
  }), [storePath, text]);
}

export async function click(page, name) {
  const { x, y } = await pressablePoint(page, name);
  await page.mouse.click(x, y);
}

// The main loop's last passes as the page measured them: CPU ms per pass, and ms between the
// starts of consecutive passes (the frame interval).
export async function passTimes(page) {
  return page.evaluate(() => {
    const starts = window.Module.passStarts || [];
    return {
      cpu: Array.from(window.Module.passTimes || []),
      interval: starts.slice(1).map((t, i) => t - starts[i]),
    };
  });
}

export async function fileSize(file) {
  return (await stat(file)).size;
}
