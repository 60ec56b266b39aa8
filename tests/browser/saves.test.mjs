// The career in the browser's storage: a damaged save is set aside without losing what can be
// read, and a tab closed while a save is being kept leaves the previous career or the new one,
// whole, never a broken one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const { atMenu, keepStoreFile } = h;

const web = h.webSession();

// A whole store file: the rows and their checksum.
function storeFile(rows) {
  return h.withChecksum('store 1\n' + rows.map((r) => r.join('\t') + '\n').join(''));
}

// The rows of the store file the page holds now, as [key, type, value].
async function storeRows(page) {
  const text = await h.storeText(page);
  return text.split('\n').slice(1).filter((line) => line.includes('\t')).map((line) => line.split('\t'));
}

function withMoney(rows, money) {
  return rows.map((r) => (r[0] === 'moneyTotal' ? ['moneyTotal', 'number', String(money)] : r));
}

async function savedFiles(page) {
  return page.evaluate(() => window.Module.FS.readdir('/saves').filter((n) => n !== '.' && n !== '..'));
}

test('a damaged save is kept aside and the readable part of the career goes on', async () => {
  await web.withGame('', { viewport: { width: 640, height: 480 } }, async (page) => {
    const fresh = await h.waitForState(page, atMenu, 'the main menu');
    // The rows survive; a cut row and a wrong checksum make the file damaged.
    const rows = withMoney(await storeRows(page), 1234);
    const body = 'store 1\n' + rows.map((r) => r.join('\t') + '\n').join('') + 'unlockedTr\n';
    await keepStoreFile(page, body + 'checksum 0123456789abcdef\n');
    await page.goto(web.url);
    const s = await h.waitForState(page, atMenu, 'the main menu after the damage');
    assert.equal(s.moneyTotal, 1234);
    assert.deepEqual(s.unlockedTracks, fresh.unlockedTracks);
    const files = await savedFiles(page);
    assert.ok(files.some((n) => n.startsWith('motorCycle_userData.store.damaged-')), files.join(', '));

    // Bytes that are no store at all: a new career, the bytes kept beside it.
    await keepStoreFile(page, '\u0000\u0001 not a store');
    await page.goto(web.url);
    const again = await h.waitForState(page, atMenu, 'the main menu after the second damage');
    assert.equal(again.moneyTotal, fresh.moneyTotal);
    assert.equal((await savedFiles(page)).filter((n) => n.includes('.damaged-')).length, 2);
    assert.deepEqual(page.errors, []);
  });
});

test('a tab closed while a save is kept leaves a whole career', async () => {
  await web.withContext({ viewport: { width: 640, height: 480 } }, async (context) => {
    let page = await h.openGame(context, web.url);
    const before = await h.waitForState(page, atMenu, 'the main menu');
    const rows = await storeRows(page);
    await keepStoreFile(page, storeFile(withMoney(rows, 300)));
    const seen = new Set();
    for (let round = 0; round < 3; ++round) {
      page = await h.openGame(context, web.url);
      await h.waitForState(page, atMenu, 'the main menu');
      const money = 5000 + round;
      // The copy to IndexedDB starts; the tab goes in the same moment.
      await page.evaluate(([file, contents]) => {
        window.Module.FS.writeFile(file, contents);
        window.Module.persistSaves();
      }, [h.storePath, storeFile(withMoney(rows, money))]);
      await page.close({ runBeforeUnload: false });

      const next = await h.openGame(context, web.url);
      const s = await h.waitForState(next, atMenu, 'the main menu after the closed tab');
      assert.ok(s.moneyTotal === money || s.moneyTotal === 300, `money ${s.moneyTotal} after round ${round}`);
      seen.add(s.moneyTotal === money ? 'new' : 'old');
      assert.deepEqual((await savedFiles(next)).filter((n) => n.includes('.damaged-')), []);
      assert.deepEqual(next.errors, []);
      await keepStoreFile(next, storeFile(withMoney(rows, 300)));
      await next.close();
    }
    assert.ok(before.moneyTotal >= 0);
    console.log(`closed tabs left the ${[...seen].join(' and the ')} career`);
  });
});

test('a second tab of the game says it is open in another tab and saves nothing', async () => {
  await web.withContext({ viewport: { width: 640, height: 480 } }, async (context) => {
    const first = await h.openGame(context, web.url);
    const one = await h.waitForState(first, atMenu, 'the main menu of the first tab');
    assert.equal(one.saveNotice, '');
    assert.equal(await first.evaluate(() => window.Module.savesLockHeld), true);

    const second = await h.openGame(context, web.url);
    const two = await h.waitForState(second, (s) => atMenu(s) && s.saveNotice !== '', 'the notice in the second tab');
    assert.match(two.saveNotice, /open in another tab/);
    assert.equal(two.moneyTotal, one.moneyTotal);
    assert.equal(await second.evaluate(() => window.Module.savesLockHeld), false);
    assert.deepEqual(second.errors, []);

    // Once the first tab has gone, the next start holds the saves again.
    await first.close();
    await second.goto(web.url);
    const again = await h.waitForState(second, atMenu, 'the main menu after the first tab closed');
    assert.equal(again.saveNotice, '');
    assert.equal(await second.evaluate(() => window.Module.savesLockHeld), true);
  });
});
