// The package in pieces: the main menu comes after a small start-up part; a track's art and the
// race music come when the track is chosen, and the race waits for them; a fetch that fails says
// so and can be tried again; an offline second visit reaches the menu and races a track fetched
// before; the page's own preloader shows before the program has arrived.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import * as h from './harness.mjs';

const { artifacts } = h;
const kMenuBudgetBytes = 4 * 1048576;  // compressed, before the main menu
const isPiece = (url) => /\/(art\/page\d+\.png|sound\/\w+\.ogg)\?v=/.test(url);

// The build served compressed, as a web server sends it: the bytes counted are the ones a phone
// downloads.
const web = h.webSession({ gzip: true });

// Each test counts what its own visits asked for: every request's path, in order, and the bytes
// sent, from the test's start.
beforeEach(() => {
  const { server } = web;
  server.served.bytes = 0;
  server.requests = [];
  server.onRequest = (url) => server.requests.push(url);
});

// Waits for `accept`, pressing space to close the first race's help when it shows.
async function pastTheHelp(page, accept, what) {
  return h.waitForState(page, (s) => {
    if (accept(s)) return true;
    if (s.firstRaceHelpPending && s.pressables.some((p) => p.name === 'continue_btn')) page.keyboard.press('Space').catch(() => {});
    return false;
  }, what, 90000);
}
const untilRacing = (page, what) => pastTheHelp(page, (s) => s.racePhase === 'race', what);

test('the main menu comes after at most 4 MB, and choosing a track fetches its pieces before its race starts', { timeout: 180000 }, async () => {
  const { server } = web;
  await web.withGame('', h.phone, async (page) => {
    await h.waitForState(page, h.atMenu, 'the main menu');
    const menuBytes = server.served.bytes;
    const beforeChoice = new Set(server.requests);
    await writeFile(path.join(artifacts, 'menu-bytes.json'), JSON.stringify({ bytes: menuBytes, requests: server.requests }, null, 1));
    assert.ok(menuBytes <= kMenuBudgetBytes, `${(menuBytes / 1048576).toFixed(2)} MB before the main menu`);
    assert.ok(!server.requests.some((u) => u.includes('RaceMusic')), 'the race music waits for a track');
    await h.raceFirstTrackByKeys(page);
    const racing = await untilRacing(page, 'the race under way');
    assert.equal(racing.raceDownload.waiting, false);
    // The race's own pieces came after the menu (unless the background had fetched them), and
    // every piece asked for is in the program's files when the race runs.
    const asked = server.requests.filter(isPiece);
    assert.ok(asked.some((u) => u.includes('/sound/RaceMusic.ogg')), 'the race music was fetched');
    assert.ok(asked.filter((u) => !beforeChoice.has(u)).length > 0, 'the track brought pieces of its own');
    // The race waited for its own (raceDownload.waiting is false); a piece the background asked
    // for meanwhile may still be on its way, so each asked piece is given time to land.
    const missingOf = () => page.evaluate((urls) => urls.map((u) => u.replace(/^\//, '').replace(/\?.*/, ''))
      .filter((key) => !window.Module.pieces.here(key)), asked);
    let missing = await missingOf();
    for (let tries = 0; missing.length > 0 && tries < 60; ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 500));
      missing = await missingOf();
    }
    assert.deepEqual(missing, []);
    await page.screenshot({ path: path.join(artifacts, 'race-after-pieces.png') });
    assert.deepEqual(page.errors, []);
  });
});

test('a track whose pieces cannot be fetched says so, and TRY AGAIN fetches them and starts the race', { timeout: 180000 }, async () => {
  // The page's own fetches meet the lost network (a service worker's would go round the test's routes).
  await web.withGame('', { ...h.phone, serviceWorkers: 'block' }, async (page) => {
    await h.waitForState(page, h.atMenu, 'the main menu');
    // From here on the network loses every piece.
    const pieces = (url) => isPiece(url.href);
    const lose = (route) => route.abort('internetdisconnected');
    await page.route(pieces, lose);
    await h.raceFirstTrackByKeys(page);
    const failed = await pastTheHelp(page, (s) => s.raceDownload.failed, 'the failure on screen');
    assert.equal(failed.racePhase === 'race', false, 'no race without its art');
    const names = failed.pressables.map((p) => p.name);
    assert.ok(names.includes('retry_btn') && names.includes('mapBack_btn'), names.join(', '));
    await page.screenshot({ path: path.join(artifacts, 'race-pieces-failed.png') });
    await page.unroute(pieces, lose);
    await h.click(page, 'retry_btn');
    const racing = await untilRacing(page, 'the race after TRY AGAIN');
    assert.equal(racing.raceDownload.waiting, false);
    // The console warnings name the failed pieces; nothing else went wrong.
    assert.deepEqual(page.errors.filter((e) => !/Failed to load resource|ERR_INTERNET_DISCONNECTED/.test(e)), []);
  });
});

test('an offline second visit reaches the main menu and races a track fetched on the first', { timeout: 300000 }, async () => {
  const { server } = web;
  await web.withGame('', { ...h.phone, profile: true }, async (page, context) => {
    await h.waitForState(page, h.atMenu, 'the main menu');
    await h.raceFirstTrackByKeys(page);
    await untilRacing(page, 'the first visit\'s race');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    await context.setOffline(true);
    const before = server.requests.length;
    await page.reload();
    await h.waitForState(page, h.atMenu, 'the main menu offline');
    await h.raceFirstTrackByKeys(page);
    const racing = await untilRacing(page, 'the race offline');
    assert.equal(racing.raceDownload.failed, false);
    // Nothing of the game came from the server (the browser's own check for a newer service
    // worker may still reach it).
    assert.deepEqual(server.requests.slice(before).filter((u) => u !== '/sw.js'), []);
    await page.screenshot({ path: path.join(artifacts, 'race-offline.png') });
  });
});

test('the page\'s own preloader is on screen before the program has arrived', { timeout: 120000 }, async () => {
  await web.withContext(h.phone, async (context) => {
    const page = await context.newPage();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const hold = async (route) => { await held; await route.continue(); };
    await page.route('**/motorcycle.wasm', hold);
    await page.goto(web.url, { waitUntil: 'commit' });
    const painted = await page.waitForFunction(() => {
      const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
      return paint ? paint.startTime : null;
    }, null, { timeout: 30000 });
    const firstPaintMs = await painted.jsonValue();
    assert.ok(await page.locator('#preloader').isVisible(), 'the preloader shows');
    assert.equal(await page.evaluate(() => !!window.Module.runtimeStarted), false, 'the program has not started');
    await writeFile(path.join(artifacts, 'preloader-paint.json'), JSON.stringify({ firstContentfulPaintMs: firstPaintMs }));
    release();
    await h.waitForState(page, h.atMenu, 'the main menu once the program came');
    assert.equal(await page.locator('#preloader').isVisible(), false, 'the preloader goes');
  });
});
