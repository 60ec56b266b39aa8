// The web build on a phone: Chromium emulating an 844x390 touch screen at 3 device pixels per
// CSS pixel. A race pauses when the phone turns upright or the back gesture comes; a finger held
// on a race control never keeps another finger's tap from a button; a browser without WebGL 2
// or without storage tells the player so.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const { atMenu } = h;
const racing = (s) => s.racePhase === 'race' && !s.paused && s.elapsedSeconds >= 1;

const web = h.webSession();

// The game at `address` on a phone page of its own; `setUp(context)` may change the browser
// before the page loads.
const onPhone = (address, body, setUp) => web.withGame(address, { ...h.phone, setUp }, body);

// Into the race under way on its touch controls: a first touch anywhere shows them, then a thumb
// comes down on GAS and holds it. Resolves to the touch screen and that thumb.
async function raceWithThumbOnGas(page, context) {
  await h.waitForState(page, racing, 'the race under way');
  const touch = await h.touchScreen(page, context);
  await touch('touchStart', [{ id: 9, x: 320, y: 200 }]);  // the first touch shows the touch controls
  await touch('touchEnd', []);
  await h.waitForState(page, (s) => s.touchControls, 'the touch controls', 10000);
  const gas = { id: 1, ...(await h.stageCentre(page, 'touch_accelerate')) };
  await touch('touchStart', [gas]);  // holds the throttle
  return { touch, gas };
}

// The race clock stays where it stopped for a while.
async function assertStaysPaused(page, what) {
  const paused = await h.waitForState(page, (s) => s.paused, `the race paused ${what}`, 10000);
  await page.waitForTimeout(2200);
  const later = await h.state(page);
  assert.ok(later.paused, `the race resumed by itself ${what}`);
  assert.equal(later.elapsedSeconds, paused.elapsedSeconds, `the race clock ran on ${what}`);
  assert.equal(later.currentTile, paused.currentTile, `the rider rode on ${what}`);
}

test('a phone turned upright mid-race pauses the race, and it stays paused when turned back', { timeout: 120000 }, async () => {
  await onPhone('?race=11&seed=5', async (page) => {
    await h.waitForState(page, racing, 'the race under way');
    await page.setViewportSize({ width: 390, height: 844 });
    assert.ok(await page.locator('#rotate').isVisible(), 'the page asks to turn the phone sideways');
    await assertStaysPaused(page, 'while upright');
    await page.setViewportSize(h.phone.viewport);
    await assertStaysPaused(page, 'after turning sideways again');
    assert.deepEqual(page.errors, []);
  });
});

test('a finger held on GAS does not keep another finger from pressing RESUME', { timeout: 120000 }, async () => {
  await onPhone('?race=11&seed=5', async (page, context) => {
    const { touch, gas } = await raceWithThumbOnGas(page, context);
    await h.waitForState(page, (s) => s.speed > 0.1, 'the throttle held by touch', 15000);
    const pauseAt = await h.stageCentre(page, 'touch_pause');
    await touch('touchStart', [gas, { id: 2, ...pauseAt }]);
    await touch('touchEnd', [gas]);
    await h.waitForState(page, (s) => s.paused && s.pressables.some((p) => p.name === 'resume_btn'), 'the pause panel', 10000);
    const resumeAt = await h.stageCentre(page, 'resume_btn');
    await touch('touchStart', [gas, { id: 3, ...resumeAt }]);
    await touch('touchEnd', [gas]);
    await h.waitForState(page, (s) => !s.paused, 'the race resumed by a second finger', 10000);
    await touch('touchEnd', []);
    assert.deepEqual(page.errors, []);
  });
});

test('back mid-race pauses, from the pause panel asks before leaving, and leaves from the menu', { timeout: 120000 }, async () => {
  await onPhone('page.css', async (page) => {
    const questions = [];
    page.on('dialog', (dialog) => { questions.push(dialog.message()); dialog.dismiss(); });
    // Into a race from a page before it, so that there is somewhere to go back to.
    await page.goto(web.url + '?race=11&seed=5');
    const game = page.url();
    await h.waitForState(page, racing, 'the race under way');
    await page.evaluate(() => history.back());
    await assertStaysPaused(page, 'after back');
    assert.equal(page.url(), game);
    await page.evaluate(() => history.back());  // from the pause panel: asked, and the player stays
    await page.waitForFunction(() => true);
    await h.waitForState(page, () => questions.length > 0, 'the question before leaving', 10000);
    assert.match(questions[0], /Leave the game\?/);
    assert.equal(page.url(), game);
    assert.ok((await h.state(page)).paused);
    assert.deepEqual(page.errors, []);
  });
  // On the main menu back is the game's own back key: it leaves, for the page before.
  await onPhone('page.css', async (page) => {
    await page.goto(web.url);
    await h.waitForState(page, atMenu, 'the main menu');
    await page.evaluate(() => history.back());
    await page.waitForURL(/page\.css$/, { timeout: 10000 });
  });
});

test('a browser without WebGL 2 says so on the page', { timeout: 60000 }, async () => {
  await onPhone('', async (page) => {
    const failure = page.locator('#failure');
    await failure.waitFor({ state: 'visible', timeout: 30000 });
    assert.match(await failure.textContent(), /needs WebGL 2 graphics/);
  }, (context) => context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  }));
});

test('without storage the game plays and says once that progress will not be saved', { timeout: 120000 }, async () => {
  const refusals = {
    'no IndexedDB': () => { Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined }); },
    'IndexedDB refusing to open': () => {
      indexedDB.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    },
  };
  for (const [what, refuse] of Object.entries(refusals)) {
    await onPhone('', async (page) => {
      await h.waitForState(page, atMenu, `the main menu with ${what}`);
      const notice = page.locator('#notice');
      assert.ok(await notice.isVisible(), `no notice with ${what}`);
      assert.match(await notice.textContent(), /Progress will not be saved/);
      // A save along the way is no fault, and says nothing more.
      await page.evaluate(() => window.Module.persistSaves());
      assert.deepEqual(page.errors, [], what);
    }, (context) => context.addInitScript(refuse));
  }
});

test('full screen on a phone also locks the screen in landscape', { timeout: 60000 }, async () => {
  await onPhone('', async (page, context) => {
    await h.waitForState(page, atMenu, 'the main menu');
    const touch = await h.touchScreen(page, context);
    const button = { id: 1, ...(await h.stageCentre(page, 'fullScreen_btn')) };
    await touch('touchStart', [button]);
    await page.waitForTimeout(200);
    await touch('touchEnd', []);  // the browser lets the page go full screen in the release
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
    await page.waitForFunction(() => window.orientationLocks.length > 0, null, { timeout: 5000 });
    assert.deepEqual(await page.evaluate(() => window.orientationLocks), ['landscape']);
    assert.deepEqual(page.errors, []);
  }, (context) => context.addInitScript(() => {
    window.orientationLocks = [];
    screen.orientation.lock = (kind) => { window.orientationLocks.push(kind); return Promise.resolve(); };
  }));
});

test('the page can be installed: its manifest and the game\'s icon pass the browser\'s check', { timeout: 60000 }, async () => {
  await web.withGame('', { ...h.phone, profile: true }, async (page, context) => {
    await h.waitForState(page, atMenu, 'the main menu');
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await (await page.request.get(web.url + 'manifest.webmanifest')).json();
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
    assert.equal(await page.evaluate(() => document.querySelector('link[rel=icon]').getAttribute('href')), 'icon-192.png');
  });
});

test('a second visit downloads nothing of the package, and the game plays offline', { timeout: 120000 }, async () => {
  await onPhone('', async (page, context) => {
    await h.waitForState(page, atMenu, 'the main menu');
    // The worker has kept the package once it controls the page.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    const requested = [];
    web.server.onRequest = (address) => requested.push(address);
    try {
      await page.reload();
      await h.waitForState(page, atMenu, 'the main menu on the second visit');
    } finally {
      web.server.onRequest = null;
    }
    // The browser may ask for the worker itself, to see whether a new build is out; nothing else.
    assert.deepEqual(requested.filter((address) => !address.startsWith('/sw.js')), []);
    await context.setOffline(true);
    await page.reload();
    await h.waitForState(page, atMenu, 'the main menu offline');
    await h.click(page, 'play_btn');
    await h.waitForState(page, (s) => s.currentScreen === 'chooseTrack', 'the track selection offline');
    assert.deepEqual(page.errors, []);
  });
});

test('a lost WebGL context pauses the race, and once restored the race is drawn again', { timeout: 120000 }, async () => {
  await onPhone('?race=11&seed=5', async (page) => {
    await h.waitForState(page, racing, 'the race under way');
    // A picture of the race compresses far less than a black canvas: its PNG's size tells them
    // apart without decoding it.
    const pictureBytes = async () => (await page.locator('#canvas').screenshot()).length;
    const drawn = await pictureBytes();
    await page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await assertStaysPaused(page, 'while the context is lost');
    await page.evaluate(() => window.loseContext.restoreContext());
    await page.waitForTimeout(1500);
    const again = await pictureBytes();
    assert.ok(again > drawn / 3, `the canvas after the context came back: ${again} bytes of PNG, ${drawn} before`);
    const s = await h.state(page);
    assert.ok(s.paused && s.racePhase === 'race', 'the race waits, paused, where it was');
    assert.deepEqual(page.errors, []);
  });
});

// The Vibration API stands in for the phone's motor: each call's milliseconds are kept on the page.
async function recordVibrations(context) {
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
}

test('a crash vibrates the phone shortly, and not once the player turns vibration off', { timeout: 180000 }, async () => {
  await onPhone('?race=11&seed=5', async (page, context) => {
    // Full throttle and hard left: the rider meets the wall at the road's edge.
    const { touch, gas } = await raceWithThumbOnGas(page, context);
    const left = { id: 2, ...(await h.stageCentre(page, 'touch_left')) };
    await touch('touchStart', [gas, left]);
    const crashed = await h.waitForState(page, (s) => s.phoneVibrations > 0, 'a crash into the wall', 60000);
    await touch('touchEnd', []);
    const felt = await page.evaluate(() => window.vibrations);
    assert.ok(felt.length >= 1 && felt.length <= crashed.phoneVibrations, `vibrations: ${JSON.stringify(felt)}`);
    for (const ms of felt) assert.ok(ms >= 40 && ms <= 120, `a short vibration, not ${ms} ms`);

    // Vibration off in the pause panel, and into the wall again.
    await touch('touchStart', [{ id: 3, ...(await h.stageCentre(page, 'touch_pause')) }]);
    await touch('touchEnd', []);
    await h.waitForState(page, (s) => s.paused && s.pressables.some((p) => p.name === 'option7_off'), 'the pause panel', 10000);
    await touch('touchStart', [{ id: 4, ...(await h.stageCentre(page, 'option7_off')) }]);
    await touch('touchEnd', []);
    await h.waitForState(page, (s) => s.vibration === false, 'vibration off', 10000);
    await touch('touchStart', [{ id: 5, ...(await h.stageCentre(page, 'resume_btn')) }]);
    await touch('touchEnd', []);
    const resumed = await h.waitForState(page, (s) => !s.paused && s.crashFlash === 0, 'the race resumed', 10000);
    const before = await page.evaluate(() => window.vibrations.length);
    await touch('touchStart', [gas]);
    await touch('touchStart', [gas, left]);
    // The crash flash says the rider hit the wall again.
    await h.waitForState(page, (s) => s.crashFlash > 0, 'another crash into the wall', 60000);
    await page.waitForTimeout(500);
    await touch('touchEnd', []);
    assert.equal(await page.evaluate(() => window.vibrations.length), before, 'no vibration with the setting off');
    assert.equal((await h.state(page)).phoneVibrations, resumed.phoneVibrations, 'none asked for');
    assert.deepEqual(page.errors, []);
  }, recordVibrations);
});
