// Every pressable a phone player meets is big enough for a thumb: on Chromium emulating the
// smallest phone the game supports (844x390 CSS pixels, 3 device pixels each, touch only), the
// walk below taps its way through the menus, the map and its panels, a race with its pause
// panel, the results and the unlock panel the winnings open, and on each screen measures the area in which a finger's press reaches each pressable
// the state dump lists (hitW by hitH stage units where the game gives them, else the pressable's
// own rectangle), in CSS pixels. Each must be at least 44x44.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const kFingertipCss = 44;
// Below this a figure is the stage's floating point, not a smaller area.
const kRounding = 0.01;

const web = h.webSession();

// Each pressable's hit area on the screen now, in CSS pixels.
async function hitAreas(page) {
  const s = await h.state(page);
  const { scale } = await h.stageToPage(page);
  const measured = (s.pressables || []).filter((p) => p.hitW !== undefined);
  // A build that measures no hit area: the pressables' own rectangles are all a finger gets.
  const list = measured.length > 0 ? measured : (s.pressables || []).map((p) => ({ ...p, hitW: p.w, hitH: p.h }));
  return list.map((p) => ({ name: p.name, w: p.hitW * scale.x, h: p.hitH * scale.y }));
}

const names = (s) => (s.pressables || []).map((p) => p.name);
const has = (name) => (s) => names(s).includes(name) && !s.transitioning;
const hasNot = (name) => (s) => !names(s).includes(name) && !s.transitioning;
// The main menu taking presses again (its info screens leave the screen's name as it was).
const menuAgain = (s) => has('play_btn')(s) && has('instructions_btn')(s);

test('every pressable on every screen a phone player meets reaches at least 44x44 CSS px', { timeout: 600000 }, async () => {
  await web.withGame('?seed=5', h.phone, async (page, context) => {
    const cdp = await context.newCDPSession(page);
    // A finger's tap on the centre of `name`, placed as the page shows the stage now.
    const tap = async (name) => {
      const { x, y } = await h.stageCentre(page, name);
      const at = (await h.stageToPage(page)).at(x, y);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ id: 1, ...at }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    // A tap that the game may take as the page's first gesture (audio starting) is tried again.
    const tapFor = async (name, ready, what) => {
      for (let attempt = 0; attempt < 3; ++attempt) {
        await tap(name);
        try {
          return await h.waitForState(page, ready, what, 3000);
        } catch { /* once more */ }
      }
      return h.waitForState(page, ready, what, 1000);
    };
    // Leaves a panel or screen by its own back or close button (the keyboard's escape where it
    // has none), until `ready` holds.
    const back = async (ready, what) => {
      for (let attempt = 0; attempt < 3; ++attempt) {
        const present = names(await h.state(page));
        const button = ['close_btn', 'back_btn', 'menu_btn', 'no_btn', 'done_btn'].find((n) => present.includes(n));
        if (button) await tap(button);
        else await page.keyboard.press('Escape');
        try {
          return await h.waitForState(page, ready, what, 4000);
        } catch { /* once more */ }
      }
      return h.waitForState(page, ready, what, 1000);
    };
    const screens = [];
    const measure = async (screen, ready, what, timeoutMs = 30000) => {
      await h.waitForState(page, ready, what, timeoutMs);
      await page.waitForTimeout(400);  // panels that slide in stand still
      screens.push({ screen, areas: await hitAreas(page) });
      console.log(screen, screens.at(-1).areas.map((a) => `${a.name} ${a.w.toFixed(1)}x${a.h.toFixed(1)}`).join(', '));
    };

    await measure('main menu', h.atMenu, 'the main menu');
    await tapFor('settings_btn', has('done_btn'), 'the settings panel');
    await measure('settings panel', has('done_btn'), 'the settings panel');
    await tap('controls_btn');
    await measure('controls panel', has('reset_btn'), 'the controls panel');
    await tap('close_btn');
    await h.waitForState(page, (s) => hasNot('reset_btn')(s) && has('done_btn')(s), 'the controls panel closed');
    await tap('done_btn');
    await h.waitForState(page, h.atMenu, 'the main menu again');
    for (const [button, screen] of [['quit_btn', 'quit panel'], ['records_btn', 'records'],
                                    ['instructions_btn', 'how to play'], ['credits_btn', 'credits']]) {
      await page.waitForTimeout(300);
      if (!names(await h.state(page)).includes(button)) continue;  // the browser has no quit
      await tap(button);
      await measure(screen, hasNot('play_btn'), screen);
      await back(menuAgain, `the main menu after the ${screen}`);
    }
    await page.waitForTimeout(300);
    await tap('play_btn');
    const onMap = (s) => s.currentScreen === 'chooseTrack' && has('upgrades_btn')(s);
    await measure('map', onMap, 'the map');
    for (const [button, screen] of [['upgrades_btn', 'shop'], ['rivals_btn', 'rivals']]) {
      await tap(button);
      await measure(screen, hasNot(button), screen);
      await back(onMap, `the map after the ${screen}`);
      await page.waitForTimeout(300);
    }
    // An open track: the first tap tells about it, the second opens its bet panel.
    await tap('city2_btn');
    await page.waitForTimeout(300);
    await tap('city2_btn');
    await measure('bet panel', hasNot('upgrades_btn'), 'the bet panel');
    if (names(await h.state(page)).includes('timeTrial_btn')) {
      await tap('timeTrial_btn');
      await measure('time-trial panel', has('trialStart_btn'), 'the time-trial panel');
      await tap('trialBack_btn');
      const left = await h.waitForState(page, (s) => has('proceed_btn')(s) || onMap(s), 'the time-trial panel closed');
      await page.waitForTimeout(300);
      if (!has('proceed_btn')(left)) {
        await tap('city2_btn');
        await page.waitForTimeout(300);
        await tap('city2_btn');
        await h.waitForState(page, has('proceed_btn'), 'the bet panel again');
      }
    }
    // Into the race: the first race's help comes first, its button starts the race.
    await tap('proceed_btn');
    const help = await h.waitForState(page, (s) => s.firstRaceHelpShown || s.racePhase === 'race', 'the help or the race');
    if (help.firstRaceHelpShown && help.racePhase !== 'race') {
      await measure('first-race help', (s) => s.pressables.length > 0 && !s.transitioning, 'the first-race help');
      await tap(names(await h.state(page))[0]);
    }
    await h.waitForState(page, (s) => s.racePhase === 'race' && !s.paused, 'the race under way');
    const view = await h.stageToPage(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ id: 2, ...view.at(320, 200) }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await measure('race touch controls', (s) => s.touchControls && has('touch_pause')(s), 'the touch controls');
    await tap('touch_pause');
    await measure('pause panel', (s) => s.paused && has('resume_btn')(s), 'the pause panel');
    await tap('controls_btn');
    await measure('controls panel in a race', has('reset_btn'), 'the controls panel over the pause panel');
    await tap('close_btn');
    await h.waitForState(page, (s) => hasNot('reset_btn')(s) && has('resume_btn')(s), 'the pause panel again');
    await page.waitForTimeout(300);
    await tap('exit_btn');
    await measure('map after a race', onMap, 'the map after leaving the race');

    // The results, of a race the autopilot rides to the finish on a screen a finger touched.
    await page.goto(web.url + '?race=11&autopilot=1&seed=5');
    await h.waitForState(page, (s) => s.racePhase === 'race', 'the autopilot race');
    const raceView = await h.stageToPage(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ id: 3, ...raceView.at(320, 200) }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await measure('results', (s) => s.racePhase === 'results' && s.pressables.length > 0 && !s.transitioning, 'the results',
                  240000);
    // The winnings buy the first track: its unlock panel.
    await tap(names(await h.state(page))[0]);
    await h.waitForState(page, onMap, 'the map after the results', 60000);
    await page.waitForTimeout(300);
    await tap('desert1_btn');
    await page.waitForTimeout(300);
    await tap('desert1_btn');
    await measure('unlock panel', hasNot('upgrades_btn'), 'the unlock panel');

    assert.ok(screens.length > 0);
    const report = screens.map(({ screen, areas }) => {
      const smallest = areas.reduce((m, a) => Math.min(m, a.w, a.h), Infinity);
      return `${screen}: smallest ${smallest.toFixed(1)} CSS px of ${areas.length} pressables`;
    });
    console.log(report.join('\n'));
    const small = screens.flatMap(({ screen, areas }) => areas
      .filter((a) => a.w < kFingertipCss - kRounding || a.h < kFingertipCss - kRounding)
      .map((a) => `${screen}: ${a.name} ${a.w.toFixed(1)}x${a.h.toFixed(1)}`));
    assert.deepEqual(small, [], 'pressables a thumb cannot hit with ease');
    assert.deepEqual(page.errors, []);
  });
});
