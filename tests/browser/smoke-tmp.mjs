import * as h from './harness.mjs';
const server = await h.serve('/work/wt/split/build-web', { gzip: true });
server.onRequest = (u) => { if (u.includes('?v=')) console.log('req', u); };
const browser = await h.launch();
const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
const page = await h.openGame(context, server.url);
page.on('console', m => { if (m.type() !== 'info' || /piece|render/.test(m.text())) console.log('console:', m.type(), m.text().slice(0, 200)); });
await h.waitForState(page, (s) => s.mainMenuActive === true, 'menu');
await page.keyboard.press('ArrowDown'); await page.keyboard.press('Enter');
await h.waitForState(page, (s) => s.trackSelectWired === true && !s.transitioning, 'map');
await page.keyboard.press('ArrowRight'); await page.keyboard.press('Enter');
await h.waitForState(page, (s) => s.openPanel === 'bet', 'bet');
await page.keyboard.press('Enter');
for (let i = 0; i < 12; ++i) {
  const s = await h.state(page);
  console.log(JSON.stringify({ cs: s.currentScreen, help: s.firstRaceHelpPending, rd: s.raceDownload, tr: s.transitioning, panel: s.openPanel, phase: s.racePhase, press: s.pressables.map(p => p.name).join(',') }));
  await page.waitForTimeout(1000);
}
await page.screenshot({ path: '/tmp/split-wait.png' });
await browser.close(); await server.close();
