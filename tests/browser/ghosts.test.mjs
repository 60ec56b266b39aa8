// Ghosts to share in the browser: the time-trial panel's upload takes a ghost file through the
// page's file chooser into the same checks the desktop's import makes (refusing a damaged or
// hostile file, and one ridden on changed track codes, with one line on screen), and the imported
// ghost rides the time trial as the second ghost; its download gives the bytes the desktop's
// export writes.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import * as h from './harness.mjs';

// The native build beside the web build makes the ghost a desktop player would share.
const native = path.resolve(process.env.NATIVE_BUILD || path.join(h.webBuild, '..', 'build'), 'motorcycle');

const web = h.webSession();
let sharedGhost;  // the bytes of city2's ghost, as `motorcycle --export-ghost 11 FILE` wrote them

before(async () => {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'motorcycle-ghosts-'));
  try {
    const quiet = { stdio: ['ignore', 'ignore', 'inherit'] };
    execFileSync(native, ['--headless', '--race', '11', '--autopilot', '--seed', '5', '--until', 'racePhase=results',
                          '--save-dir', dir], quiet);
    execFileSync(native, ['--export-ghost', '11', path.join(dir, 'city2.ghost'), '--save-dir', dir], quiet);
    sharedGhost = await readFile(path.join(dir, 'city2.ghost'));
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
});

// The ghost as if ridden on other codes of its track: another fingerprint, a checksum that fits.
function withOtherCodes(ghost) {
  const bytes = Buffer.from(ghost);
  bytes[9] ^= 0x5a;  // the codes' fingerprint follows "MCGHOST", the version and the slot
  const body = bytes.subarray(0, bytes.length - 8);
  bytes.writeBigUInt64LE(h.fnv1a(body), bytes.length - 8);
  return bytes;
}

const mapReady = (s) => s.trackSelectWired === true && !s.transitioning && s.openPanel === '';
const panelReady = (s) => s.openPanel === 'timeTrial' && !s.transitioning;

// From the main menu to city2's time-trial panel.
async function openTimeTrialPanel(page) {
  await h.waitForState(page, h.atMenu, 'the main menu');
  await h.click(page, 'play_btn');
  await h.waitForState(page, mapReady, 'the map');
  await h.click(page, 'city2_btn');
  await h.waitForState(page, (s) => s.openPanel === 'bet', 'the bet panel');
  await page.waitForTimeout(300);
  await h.click(page, 'timeTrial_btn');
  await h.waitForState(page, panelReady, 'the time-trial panel');
  await page.waitForTimeout(300);  // the press that opened it is over
}

// Uploads `bytes` as a file named `name` through the panel's button; resolves to the panel's line.
async function upload(page, name, bytes) {
  const before = (await h.state(page)).trialMessage;
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), h.click(page, 'ghostUpload_btn')]);
  await chooser.setFiles({ name, mimeType: 'application/octet-stream', buffer: Buffer.from(bytes) });
  const s = await h.waitForState(page, (t) => t.trialMessage !== '' && t.trialMessage !== before, `the line after ${name}`, 20000);
  return s.trialMessage;
}

// A copy of `store` with one ghost row put in, checksummed as the page writes it.
function withGhostRow(store, key, bytes) {
  const lines = store.split('\n').filter((l) => l !== '' && !l.startsWith('checksum ') && !l.startsWith(`ghosts/${key}\t`));
  lines.push(`ghosts/${key}\tghost\t${Buffer.from(bytes).toString('hex')}`);
  return h.withChecksum(lines.join('\n') + '\n');
}

test('the time-trial panel uploads a shared ghost, refuses bad files, and downloads the track\'s ghost', { timeout: 240000 }, async () => {
  await web.withGame('', { viewport: { width: 800, height: 600 }, acceptDownloads: true }, async (page) => {
    await openTimeTrialPanel(page);
    let names = (await h.state(page)).pressables.map((p) => p.name);
    assert.ok(names.includes('ghostUpload_btn'), names.join(', '));
    assert.ok(!names.includes('ghostDownload_btn'), 'no ghost of its own yet to download');

    // Files that are no good: one line each, and nothing kept.
    const hostile = Buffer.alloc(3000, 0x41);
    assert.match(await upload(page, 'notes.txt', hostile), /^the file is not a usable ghost \(it is not a ghost\)$/);
    const cut = sharedGhost.subarray(0, sharedGhost.length - 20);
    assert.match(await upload(page, 'cut.ghost', cut), /^the file is not a usable ghost \(.*\)$/);
    assert.match(await upload(page, 'old.ghost', withOtherCodes(sharedGhost)), /before its course changed/);
    assert.ok(!(await h.storeText(page)).includes('ghosts/imported:11'), 'a refused file is not kept');

    // The good one: kept in the store, and it rides the time trial as the second ghost.
    assert.equal(await upload(page, 'city2.ghost', sharedGhost), 'a shared ghost of track 1 now rides with you');
    assert.ok((await h.storeText(page)).includes(`ghosts/imported:11\tghost\t${sharedGhost.toString('hex')}\n`));
    await page.screenshot({ path: path.join(h.artifacts, 'time-trial-panel-upload.png') }).catch(() => {});
    await h.click(page, 'trialStart_btn');
    await h.waitForState(page, (s) => s.firstRaceHelpShown, 'the first race\'s help');
    await page.keyboard.press('Space');
    const riding = await h.waitForState(page, (s) => s.racePhase === 'race' && s.raceFrame > 60, 'the time trial under way', 90000);
    assert.equal(riding.timeTrial, true);
    assert.equal(riding.rivals, 0);
    assert.ok(riding.importedGhostFrames > 1000, JSON.stringify(riding.importedGhostFrames));
    assert.equal(riding.ghostFrames, 0, 'the player has no ghost of their own');

    // With a ghost of the player's own, the panel downloads it: the bytes the desktop exports.
    await h.keepStoreFile(page, withGhostRow(await h.storeText(page), 'best:11', sharedGhost));
    await page.goto(web.url);
    await openTimeTrialPanel(page);
    names = (await h.state(page)).pressables.map((p) => p.name);
    assert.ok(names.includes('ghostDownload_btn'), names.join(', '));
    const [download] = await Promise.all([page.waitForEvent('download'), h.click(page, 'ghostDownload_btn')]);
    assert.equal(download.suggestedFilename(), 'motorcycle-track1.ghost');
    assert.deepEqual(await readFile(await download.path()), sharedGhost);
    assert.deepEqual(page.errors, []);
  });
});
