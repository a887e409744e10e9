// Figures of the site in headless Chromium on loopback: bytes before the first frame and in all
// (as sent, compressed), time from navigation to the first drawn frame and to the menu being
// ready, the same over a throttled network, the CPU of a 200-move stroke on the colouring screen,
// and the memory of the browser's processes after a tour of every screen.
// Usage: node bench.mjs [--native-stroke-cpu SECONDS]
import { readFileSync, readdirSync } from 'node:fs';
import { devices, launchBrowser, openApp, serveSite, tapField, toPage, touches, waitForScene } from './tests/harness.mjs';

const nativeArg = process.argv.indexOf('--native-stroke-cpu');
const nativeStroke = nativeArg > 0 ? Number(process.argv[nativeArg + 1]) : NaN;
const mb = (b) => (b / 1048576).toFixed(2);

// CPU seconds and resident bytes of a process and all its descendants.
function tree(pid) {
  const children = new Map();
  for (const p of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const ppid = Number(readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      (children.get(ppid) ?? children.set(ppid, []).get(ppid)).push(Number(p));
    } catch { /* gone */ }
  }
  let cpu = 0, rss = 0;
  const tick = 100;  // USER_HZ
  for (const stack = [pid]; stack.length;) {
    const p = stack.pop();
    try {
      const f = readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
      cpu += (Number(f[11]) + Number(f[12])) / tick;
      rss += Number(f[21]) * 4096;
    } catch { /* gone */ }
    stack.push(...(children.get(p) ?? []));
  }
  return { cpu, rss };
}

async function loadFigures(browser, url, throttled) {
  const ctx = await browser.newContext({ ...devices.tablet, hasTouch: true, isMobile: true });
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (throttled) {
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
  }
  let bytes = 0, firstFrameBytes = null;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const start = Date.now();
  await page.goto(url);
  let firstFrame = null, ready = null;
  for (;;) {
    const state = await page.evaluate(() => ({
      frames: typeof Module !== 'undefined' && Module._pebble_frames_drawn ? Module._pebble_frames_drawn() : 0,
      scene: window.pebbleDump && typeof Module !== 'undefined' && Module._pebble_frames_drawn ? window.pebbleDump()?.scene : null,
    })).catch(() => ({ frames: 0 }));
    if (state.frames > 0 && firstFrame === null) { firstFrame = Date.now() - start; firstFrameBytes = bytes; }
    if (state.scene === 'content.page.menu' && firstFrame !== null) { ready = Date.now() - start; break; }
    if (Date.now() - start > 60000) throw new Error('the menu did not come within a minute');
    await page.waitForTimeout(10);
  }
  await page.waitForTimeout(1500);
  await ctx.close();
  return { firstFrame, ready, firstFrameBytes, bytes };
}

const site = await serveSite();
const browser = await launchBrowser();
try {
  for (const throttled of [false, true]) {
    const f = await loadFigures(browser, site.url, throttled);
    const how = throttled ? 'throttled to 9 Mbit/s and 150 ms' : 'loopback';
    console.log(`site, ${how}: first drawn frame ${(f.firstFrame / 1000).toFixed(2)} s after navigation, menu ready ${(f.ready / 1000).toFixed(2)} s; ` +
      `${mb(f.firstFrameBytes)} MB arrived before the first frame, ${mb(f.bytes)} MB by the menu's settling (as sent, gzip)`);
  }

  const { ctx, page } = await openApp(browser, 'tablet', site.url);
  const root = browser.process?.()?.pid;
  // The stroke: 200 moves over 2.1 s, loops over the middle of the picture.
  await tapField(page, 'coloring_button');
  await waitForScene(page, 'content.page.slidercolor');
  await tapField(page, 'image1');
  const d = await waitForScene(page, 'content.page.coloring');
  const at = (i) => toPage(page, d, 256 + 90 * Math.cos(i / 15) * Math.sin(i / 40), 150 + 60 * Math.sin(i / 11));
  await page.waitForTimeout(1000);
  const before = root ? tree(root).cpu : NaN;
  const t = await touches(page);
  await t.start([at(0)]);
  for (let i = 1; i <= 200; ++i) { await t.move([at(i)]); await page.waitForTimeout(10.5); }
  await t.end();
  await page.waitForTimeout(500);
  const strokeCpu = (root ? tree(root).cpu : NaN) - before;
  const ratio = Number.isFinite(nativeStroke) && nativeStroke > 0 ? `, ${(strokeCpu / nativeStroke).toFixed(2)}x the native build's ${nativeStroke.toFixed(3)} s` : '';
  console.log(`site: CPU of one 200-move, 2.1 s stroke ${strokeCpu.toFixed(3)} s (every Chromium process)${ratio}`);

  // A tour of every screen, then the memory of every Chromium process (the tab's among them).
  for (const [from, to] of [['book_icon', 'content.page.book'], ['PhotoBooth_button', 'content.page.photobooth'],
    ['training_video_icon', 'content.page.training'], ['TV', 'content.page.videopage'], ['puzzle_button', 'content.page.sliderpuzzle']]) {
    await tapField(page, 'HomeButton').catch(() => {});
    await waitForScene(page, 'content.page.menu');
    await tapField(page, from);
    await waitForScene(page, to);
  }
  await tapField(page, 'image1');
  await waitForScene(page, 'content.page.puzzle');
  const heap = await page.evaluate(() => performance.measureUserAgentSpecificMemory?.().then((m) => m.bytes).catch(() => null) ?? null);
  const all = root ? tree(root).rss : NaN;
  console.log(`site: memory after a tour of every screen: ${heap ? `${mb(heap)} MB the tab's own (measureUserAgentSpecificMemory), ` : ''}${mb(all)} MB resident in every Chromium process`);
  await ctx.close();
} finally {
  await browser.close();
  site.stop();
}
