// Motion in the browser: smooth presents the race at every animation frame, drawn between its
// steps; classic once per step; the race steps at 30 per second either way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const kWindowMs = 4000;

const web = h.webSession();

// Counts the page's animation frames and those in which the game drew on the canvas.
function countFrames() {
  window.__frames = { raf: 0, drawn: 0 };
  let drew = false;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    window.__frames.raf++;
    drew = false;
    callback(t);
    if (drew) window.__frames.drawn++;
  });
  for (const name of ['drawElements', 'drawArrays']) {
    const original = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...args) {
      drew = true;
      return original.apply(this, args);
    };
  }
}

// Over kWindowMs of a race under way with `motion`: animation frames, frames drawn and race
// steps per second, and the setting's text.
async function measure(motion) {
  const options = { viewport: { width: 640, height: 480 }, setUp: (context) => context.addInitScript(countFrames) };
  return web.withGame(`?race=10&autopilot=1&seed=1&motion=${motion}`, options, async (page) => {
    await h.waitForState(page, (s) => s.racePhase === 'race' && s.elapsedSeconds >= 1, 'the race under way', 120000);
    const counters = () => page.evaluate(() => ({ ...window.__frames, now: performance.now() }));
    const c0 = await counters();
    const s0 = await h.state(page);
    await page.waitForTimeout(kWindowMs);
    const c1 = await counters();
    const s1 = await h.state(page);
    assert.equal(s1.racePhase, 'race', 'the race runs through the window');
    assert.deepEqual(page.errors, []);
    const seconds = (c1.now - c0.now) / 1000;
    return {
      rafPerS: (c1.raf - c0.raf) / seconds, drawnPerS: (c1.drawn - c0.drawn) / seconds,
      stepsPerS: (s1.frame - s0.frame) / seconds, motion: s1.motion,
    };
  });
}

test('smooth motion presents at every animation frame and classic once per step, the race stepping at 30 per second in both', { timeout: 300000 }, async () => {
  const smooth = await measure('smooth-always');
  const classic = await measure('classic');
  console.log(`motion: ${JSON.stringify({ smooth, classic })}`);
  for (const [name, m] of [['smooth', smooth], ['classic', classic]])
    assert.ok(m.stepsPerS > 27 && m.stepsPerS < 33, `${name}: ${m.stepsPerS.toFixed(1)} race steps a second`);
  assert.equal(smooth.motion, 'smooth');
  assert.ok(smooth.drawnPerS >= 0.8 * smooth.rafPerS, `smooth: ${smooth.drawnPerS.toFixed(1)} presents a second at ${smooth.rafPerS.toFixed(1)} frames`);
  assert.equal(classic.motion, 'classic');
  assert.ok(classic.drawnPerS <= 1.1 * classic.stepsPerS && classic.drawnPerS >= 0.8 * classic.stepsPerS,
            `classic: ${classic.drawnPerS.toFixed(1)} presents a second at ${classic.stepsPerS.toFixed(1)} steps`);
});
