// Measures the download on a slow phone link (not part of the test run: `npm run measure`).
// Chromium emulates an 844x390x3 touch phone on 1.6 Mbps down, 750 kbps up, 150 ms latency
// (DevTools protocol Network.emulateNetworkConditions); the build is served gzip-compressed, as a
// web server would. For the first visit (a fresh profile) and the second (the same profile, the
// service worker in place), it reports the bytes that came over the network and the time from
// the navigation to the main menu, and writes them to <build>/test-artifacts/download.json.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as h from './harness.mjs';

const kLink = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

const { artifacts, atMenu } = h;

// One visit: bytes over the network (as encoded on the wire) until the main menu, and the time.
// The DevTools protocol reports no length for a body the page reads as a stream (the package's
// pieces), so the bytes are the server's count of what it sent; the protocol's figure is kept
// beside them.
async function visit(context, url, server) {
  const servedBefore = server.served.bytes;
  const requests = [];
  server.onRequest = (url) => requests.push(url);
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', kLink);
  let bytes = 0;
  const fromWorker = new Set();
  cdp.on('Network.responseReceived', (e) => { if (e.response.fromServiceWorker) fromWorker.add(e.requestId); });
  cdp.on('Network.loadingFinished', (e) => { if (!fromWorker.has(e.requestId)) bytes += e.encodedDataLength; });
  const start = Date.now();
  await page.goto(url);
  await h.waitForState(page, atMenu, 'the main menu', 600000);
  const seconds = (Date.now() - start) / 1000;
  const served = server.served.bytes - servedBefore;
  server.onRequest = null;
  await cdp.detach();
  return { bytes: served, megabytes: +(served / 1048576).toFixed(2), secondsToMenu: +seconds.toFixed(1), devtoolsBytes: bytes,
           requests: requests.length <= 12 ? requests : requests.length };
}

const server = await h.serve(h.webBuild, { gzip: true });
const profile = await mkdtemp(path.join(tmpdir(), 'motorcycle-measure-'));
try {
  const context = await h.launchProfile(profile, h.phone);
  const first = await visit(context, server.url, server);
  // The service worker keeps the package once it has taken over the page.
  const page = context.pages()[0];
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 600000 });
  const second = await visit(context, server.url, server);
  await context.close();
  const report = { link: '1.6 Mbps down / 150 ms', phone: '844x390x3 touch', firstVisit: first, secondVisit: second };
  await mkdir(artifacts, { recursive: true });
  await writeFile(path.join(artifacts, 'download.json'), JSON.stringify(report, null, 2));
  console.log(JSON.stringify(report, null, 2));
} finally {
  await server.close();
  await rm(profile, { recursive: true, force: true });
}
