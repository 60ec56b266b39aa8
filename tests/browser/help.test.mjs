// The help screens and the map on a phone and on a desktop: a touch screen's first-race help and
// HOW TO PLAY teach the race's touch controls, the keyboard's teach the keys; on the map a first tap
// shows a track's information and the bottom bar asks for a second tap, which opens the track.
// Screenshots go to $WEB_ARTIFACTS (default: <build>/test-artifacts) for people to look at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import * as h from './harness.mjs';

const { artifacts } = h;
const kDesktop = { viewport: { width: 800, height: 600 } };

const web = h.webSession();

const still = (s) => !s.transitioning;
const mapReady = (s) => s.trackSelectWired === true && still(s) && s.openPanel === '';

// One finger's tap on the pressable called `name`.
async function tap(page, touch, name) {
  const at = await h.stageCentre(page, name);
  await touch('touchStart', [{ id: 1, ...at }]);
  await touch('touchEnd', []);
}

test('on a phone the help screens show the touch controls and the map asks for a second tap', { timeout: 180000 }, async () => {
  await web.withGame('', h.phone, async (page, context) => {
    await h.waitForState(page, h.atMenu, 'the main menu');
    const touch = await h.touchScreen(page, context);

    await tap(page, touch, 'instructions_btn');
    const howTo = await h.waitForState(page, (s) => s.menuPanel === 'instructions', 'HOW TO PLAY');
    assert.equal(howTo.helpControls, 'touch');
    await page.waitForTimeout(800);  // slid in
    await page.screenshot({ path: path.join(artifacts, 'phone-how-to-play.png') });
    await tap(page, touch, 'close_btn');
    await h.waitForState(page, (s) => s.menuPanel === '' && s.mainMenuActive, 'the main menu again');

    await tap(page, touch, 'play_btn');
    const map = await h.waitForState(page, mapReady, 'the map taking taps');
    assert.equal(map.footerHint, 'choose');
    // The first tap on a track shows its information, and the bottom bar asks for a second tap.
    await tap(page, touch, 'city2_btn');
    const first = await h.waitForState(page, (s) => s.touchChosenTrack === 11, 'the first tap on track 1', 10000);
    assert.equal(first.trackInfoNo, '1');
    assert.equal(first.footerHint, 'race');
    assert.equal(first.openPanel, '');
    await page.waitForTimeout(1200);  // the track has lifted
    await page.screenshot({ path: path.join(artifacts, 'phone-map-first-tap.png') });
    // A tap on another track moves the information there; a second tap on it opens it.
    await tap(page, touch, 'city4_btn');
    const moved = await h.waitForState(page, (s) => s.touchChosenTrack === 13, 'the information moved to track 2', 10000);
    assert.equal(moved.trackInfoNo, '2');
    assert.equal(moved.openPanel, '');
    await tap(page, touch, 'city4_btn');
    const bet = await h.waitForState(page, (s) => s.openPanel === 'bet', 'the bet panel of track 2', 10000);
    assert.equal(bet.currentTrack, 13);
    assert.equal(bet.footerHint, 'choose');

    await tap(page, touch, 'proceed_btn');
    const help = await h.waitForState(page, (s) => s.firstRaceHelpShown, 'the first-race help');
    assert.equal(help.helpControls, 'touch');
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(artifacts, 'phone-first-race-help.png') });
    await tap(page, touch, 'continue_btn');
    await h.waitForState(page, (s) => s.racePhase === 'race' && s.touchControls, 'the race on its touch controls');
    assert.deepEqual(page.errors, []);
  });
});

test('on a desktop the help screens show the keys and a click on a track opens it', { timeout: 180000 }, async () => {
  await web.withGame('', kDesktop, async (page) => {
    await h.waitForState(page, h.atMenu, 'the main menu');
    await h.click(page, 'instructions_btn');
    const howTo = await h.waitForState(page, (s) => s.menuPanel === 'instructions', 'HOW TO PLAY');
    assert.equal(howTo.helpControls, 'keys');
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(artifacts, 'desktop-how-to-play.png') });
    await h.click(page, 'close_btn');
    await h.waitForState(page, (s) => s.menuPanel === '' && s.mainMenuActive, 'the main menu again');

    await h.click(page, 'play_btn');
    await h.waitForState(page, mapReady, 'the map taking clicks');
    // The pointer over a track shows its information; the bar's words stay.
    const over = await h.pressablePoint(page, 'city2_btn');
    await page.mouse.move(over.x, over.y);
    const hovered = await h.waitForState(page, (s) => s.trackInfoNo === '1', 'the information of track 1', 10000);
    assert.equal(hovered.footerHint, 'choose');
    await page.waitForTimeout(1200);
    await page.screenshot({ path: path.join(artifacts, 'desktop-map-hover.png') });
    await page.mouse.down();
    await page.mouse.up();
    await h.waitForState(page, (s) => s.openPanel === 'bet', 'the bet panel at the first click', 10000);
    await h.click(page, 'proceed_btn');
    const help = await h.waitForState(page, (s) => s.firstRaceHelpShown, 'the first-race help');
    assert.equal(help.helpControls, 'keys');
    await page.screenshot({ path: path.join(artifacts, 'desktop-first-race-help.png') });
    assert.deepEqual(page.errors, []);
  });
});
