// The web build in Chromium: it loads cleanly and fast, shows the main menu, races to the finish,
// takes touch, and keeps the career across reloads. Screenshots and frame times go to
// $WEB_ARTIFACTS (default: <build>/test-artifacts) for people to look at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import * as h from './harness.mjs';

const build = h.webBuild;
const { artifacts, atMenu } = h;
const kRaceTimeoutMs = 6 * 60 * 1000;  // a whole race runs in real time

const web = h.webSession();

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = sorted.reduce((a, b) => a + b, 0) / Math.max(1, sorted.length);
  return { passes: sorted.length, meanMs: +mean.toFixed(2), medianMs: at(0.5), p95Ms: at(0.95), maxMs: sorted.at(-1) };
}

test('the whole download is at most 15 MB compressed', async () => {
  let total = 0;
  const sizes = {};
  for (const file of ['index.html', 'page.css', 'page.js', 'motorcycle.js', 'motorcycle.wasm', 'motorcycle.data']) {
    const bytes = gzipSync(await readFile(path.join(build, file)), { level: 6 }).length;
    sizes[file] = bytes;
    total += bytes;
  }
  await writeFile(path.join(artifacts, 'download-sizes.json'), JSON.stringify({ gzipBytes: sizes, total }, null, 2));
  assert.ok(total <= 15 * 1024 * 1024, `the page downloads ${(total / 1048576).toFixed(1)} MB compressed`);
});

// When the page's first frame (the preloader) is painted, in ms after the navigation began.
async function firstPaint(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const seen = () => performance.getEntriesByName('first-contentful-paint')[0];
    if (seen()) return resolve(seen().startTime);
    new PerformanceObserver(() => seen() && resolve(seen().startTime)).observe({ type: 'paint', buffered: true });
  }));
}

// Every value the progress bar takes, from the first parse of the page on.
async function watchProgress(context) {
  await context.addInitScript(() => {
    window.progressSeen = [];
    document.addEventListener('DOMContentLoaded', () => {
      const bar = document.getElementById('preloader');
      new MutationObserver(() => window.progressSeen.push(Number(bar.getAttribute('aria-valuenow'))))
        .observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });
    });
  });
}

test('the preloader is on screen within a second and shows the download as it goes', async () => {
  // The best of three fresh loads: a busy machine delays a load now and then.
  const paints = [];
  let shown = [];
  for (let i = 0; i < 3; ++i) {
    await web.withContext({ viewport: { width: 640, height: 480 }, setUp: watchProgress }, async (context) => {
      const page = await context.newPage();
      await page.goto(web.url, { waitUntil: 'commit' });
      paints.push(await firstPaint(page));
      await page.waitForFunction(() => document.getElementById('preloader').classList.contains('done'), null, { timeout: 60000 });
      shown = await page.evaluate(() => window.progressSeen);
    });
  }
  const best = Math.min(...paints);
  assert.ok(best < 1000, `the preloader was first painted after ${paints.map((p) => p.toFixed(0)).join(', ')} ms`);
  assert.ok(shown.some((v) => v > 0 && v < 100), `the bar went ${shown.join(' ')}`);
  assert.equal(shown.at(-1), 100);
  for (let i = 1; i < shown.length; ++i) assert.ok(shown[i] >= shown[i - 1], `the bar went back: ${shown.join(' ')}`);
});

test('the page loads without console errors and shows the main menu', async () => {
  await web.withGame('', { viewport: { width: 640, height: 480 } }, async (page) => {
    const s = await h.waitForState(page, atMenu, 'the main menu');
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(artifacts, 'menu.png') });
    assert.equal(await page.locator('#preloader').isVisible(), false, 'the page preloader is gone');
    assert.ok(s.moneyTotal >= 0);
    assert.deepEqual(page.errors, []);
  });
});

test('audio starts with the first gesture, plays the menu music, and stops while the page is hidden', async () => {
  await web.withGame('', { viewport: { width: 640, height: 480 } }, async (page) => {
    await h.waitForState(page, atMenu, 'the main menu');
    const audio = () => page.evaluate(() => {
      const a = window.Module.webAudio;
      return { context: a.context ? a.context.state : null, music: Object.values(a.channels).filter((c) => !c.effect && c.source).length };
    });
    assert.equal((await audio()).context, null, 'no audio before a gesture');
    await page.keyboard.press('Shift');
    await page.waitForFunction(() => {
      const a = window.Module.webAudio;
      return a.context && a.context.state === 'running' && Object.values(a.channels).some((c) => !c.effect && c.source);
    }, null, { timeout: 10000 });
    const hide = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    await page.waitForFunction(() => window.Module.webAudio.context.state === 'suspended', null, { timeout: 5000 });
    await hide(false);
    await page.waitForFunction(() => window.Module.webAudio.context.state === 'running', null, { timeout: 5000 });
    assert.equal((await audio()).music, 1);
    assert.deepEqual(page.errors, []);
  });
});

test('an address the game refuses shows its reason on the page with a link to the plain start', async () => {
  await web.withContext({ viewport: { width: 640, height: 480 } }, async (context) => {
    const cases = [
      ['?race=0', "--race: track slot must be 1 to 15, not '0'"],
      ['?race=16', "--race: track slot must be 1 to 15, not '16'"],
      ['?race=99&autopilot=1', "--race: track slot must be 1 to 15, not '99'"],
      ['?seed=99999999999999999999', "--seed: expected a whole number from 0 to 18446744073709551615, not '99999999999999999999'"],
    ];
    for (const [address, reason] of cases) {
      const page = await h.openGame(context, web.url + address);
      const failure = page.locator('#failure');
      await failure.waitFor({ state: 'visible', timeout: 30000 });
      const text = await failure.textContent();
      assert.ok(text.includes(reason), `${address}: ${text}`);
      assert.equal(text.split('\n').length, 1, `${address}: one line`);
      const start = failure.locator('a');
      assert.equal(await start.getAttribute('href'), '/', address);
      await page.close();
    }
  });
});

test('the menu answers the mouse: PLAY leads to the track selection', async () => {
  await web.withGame('', { viewport: { width: 800, height: 600 } }, async (page) => {
    await h.waitForState(page, atMenu, 'the main menu');
    await h.click(page, 'play_btn');
    await h.waitForState(page, (s) => s.currentScreen === 'chooseTrack', 'the track selection');
    assert.deepEqual(page.errors, []);
  });
});

test('the full-screen button takes the page to full screen, and leaving it stays left', async () => {
  await web.withGame('', { viewport: { width: 800, height: 600 } }, async (page) => {
    await h.waitForState(page, atMenu, 'the main menu');
    // A press as a hand makes it: the release comes a few frames later, and the browser lets the
    // page go full screen in that release.
    const { x, y } = await h.pressablePoint(page, 'fullScreen_btn');
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.waitForTimeout(200);
    await page.mouse.up();
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
    // The player leaves full screen (escape, or the browser's own control): the game follows.
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForTimeout(500);
    await page.mouse.click(5, 5);  // more input must not bring full screen back
    await page.waitForTimeout(2500);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    assert.deepEqual(page.errors, []);
  });
});

test('a touch on PLAY leads to the track selection', async () => {
  await web.withGame('', { viewport: { width: 800, height: 480 }, hasTouch: true, isMobile: true }, async (page) => {
    await h.waitForState(page, atMenu, 'the main menu');
    const { x, y } = await h.pressablePoint(page, 'play_btn');
    await page.touchscreen.tap(x, y);
    await h.waitForState(page, (s) => s.currentScreen === 'chooseTrack', 'the track selection after a tap');
    assert.deepEqual(page.errors, []);
  });
});

test('a race from the address reaches the finish with the autopilot, its results leave by a tap while another finger rests, and its winnings survive a reload', { timeout: kRaceTimeoutMs + 120000 }, async () => {
  await web.withGame('?race=11&autopilot=1&seed=5', { viewport: { width: 640, height: 480 }, hasTouch: true }, async (page, context) => {
    const start = await h.waitForState(page, (s) => s.currentScreen === 'play', 'the race');
    await page.keyboard.press('Space');  // a gesture: the audio starts
    await h.waitForState(page, (s) => s.racePhase === 'race' && s.elapsedSeconds >= 2, 'the race under way');
    await page.waitForTimeout(3000);
    await page.screenshot({ path: path.join(artifacts, 'race.png') });
    await page.waitForTimeout(8000);  // the page keeps the last 600 passes: these are all racing
    const passes = await h.passTimes(page);
    const times = { cpuPerPass: summary(passes.cpu), frameInterval: summary(passes.interval) };
    const end = await h.waitForState(page, (s) => s.racePhase === 'results', 'the results', kRaceTimeoutMs);
    await writeFile(path.join(artifacts, 'frame-times.json'), JSON.stringify({ viewport: '640x480', race: times }, null, 2));
    console.log(`race passes at 640x480: ${JSON.stringify(times)}`);
    await page.screenshot({ path: path.join(artifacts, 'results.png') });
    assert.ok(end.racePosition >= 1 && end.racePosition <= 3, `the autopilot finished ${end.racePosition}`);
    assert.ok(end.moneyTotal > start.moneyTotal, `money ${start.moneyTotal} -> ${end.moneyTotal}`);
    assert.deepEqual(page.errors, []);

    // A thumb resting where the throttle was never keeps another finger's tap from CONTINUE.
    await h.waitForState(page, (s) => s.pressables.some((p) => p.name === 'continue_btn'), 'the results taking input');
    const touch = await h.touchScreen(page, context);
    const resting = { id: 1, x: 570, y: 330 };
    await touch('touchStart', [resting]);
    await touch('touchStart', [resting, { id: 2, ...(await h.stageCentre(page, 'continue_btn')) }]);
    await touch('touchEnd', [resting]);
    await h.waitForState(page, (s) => s.currentScreen === 'chooseTrack', 'the track selection after CONTINUE');
    await touch('touchEnd', []);

    // The save reaches IndexedDB; the page opened again (without the race in its address)
    // starts from it.
    await page.waitForFunction(() => !window.Module.savesPending(), null, { timeout: 10000 });
    await page.goto(web.url);
    const again = await h.waitForState(page, atMenu, 'the main menu after the reload');
    assert.equal(again.moneyTotal, end.moneyTotal);
    assert.deepEqual(page.errors, []);
  });
});

test('a career race entered by keyboard alone reaches the finish with the autopilot, and space leaves the results', { timeout: kRaceTimeoutMs + 120000 }, async () => {
  await web.withGame('?autopilot=1&seed=3', { viewport: { width: 960, height: 720 } }, async (page) => {
    await h.raceFirstTrackByKeys(page);
    await h.waitForState(page, (s) => s.currentScreen === 'play', 'the race screen');
    await page.keyboard.press('Space');  // the first race's help
    await h.waitForState(page, (s) => !s.firstRaceHelpPending && s.racePhase === 'race', 'the race under way');
    const end = await h.waitForState(page, (s) => s.racePhase === 'results', 'the results', kRaceTimeoutMs);
    assert.ok(end.racePosition >= 1 && end.racePosition <= 10);
    // The results take keys once their continue button has faded in.
    await h.waitForState(page, (s) => s.pressables.some((p) => p.name === 'continue_btn'), 'the results taking input');
    await page.keyboard.press('Space');
    await h.waitForState(page, (s) => s.currentScreen === 'chooseTrack', 'the track selection after the results');
    assert.deepEqual(page.errors, []);
  });
});

test('touch steers and accelerates on the race controls, several fingers at once', { timeout: 180000 }, async () => {
  await web.withGame('?race=11&seed=5', { viewport: { width: 800, height: 480 }, hasTouch: true, isMobile: true }, async (page, context) => {
    await h.waitForState(page, (s) => s.racePhase === 'race', 'the race under way');
    const cdp = await context.newCDPSession(page);
    const box = await page.locator('#canvas').boundingBox();
    const at = (x, y, id) => ({ x: box.x + x * box.width / 640, y: box.y + y * box.height / 480, id });
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const throttle = at(570, 330, 3);
    const left = at(62, 330, 1);
    await touch('touchStart', [throttle]);  // a first touch shows the controls and holds the throttle
    const moving = await h.waitForState(page, (s) => s.speed > 0.3, 'speed from the touch throttle', 30000);
    assert.ok(moving.touchControls, 'the touch controls are shown');
    await touch('touchStart', [throttle, left]);  // a second finger steers left, the first holds on
    // Steering left drives steerValue up, as the left arrow does.
    const steered = await h.waitForState(page, (s) => s.steerValue > 0.05, 'steering left by touch', 15000);
    await page.screenshot({ path: path.join(artifacts, 'race-touch.png') });
    await touch('touchEnd', []);  // every finger lifts
    assert.ok(steered.speed > 0);
    assert.deepEqual(page.errors, []);
  });
});
