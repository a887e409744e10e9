// Figures of the site in headless Chromium on loopback: bytes before the first frame, by the menu
// being ready and for the whole site (as sent, and what gzip alone would send), time from
// navigation to the first drawn frame and to the menu being ready (its tune and font in), the same
// over a network throttled to 9 Mbit/s with 150 ms latency, the CPU of a 200-move stroke on the
// colouring screen against the native build's doing the same stroke in a window of the same pixels
// (under Xvfb), and the tab's memory after a tour of every screen.
// Usage: node bench.mjs [NATIVE_APP NATIVE_CONTENT_DIR]
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { devices, dump, field, launchBrowser, openApp, serveSite, siteDir, tapField, toPage, touches, waitForScene } from './tests/harness.mjs';

const [nativeApp, nativeContent] = process.argv.slice(2);
const mb = (b) => (b / 1048576).toFixed(2);
const seconds = (ms) => (ms / 1000).toFixed(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU seconds and resident bytes of a process and its descendants.
function processTree(pid) {
  const children = new Map();
  for (const p of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const ppid = Number(readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      (children.get(ppid) ?? children.set(ppid, []).get(ppid)).push(Number(p));
    } catch { /* gone */ }
  }
  const pids = [];
  for (const stack = [pid]; stack.length;) {
    const p = stack.pop();
    pids.push(p);
    stack.push(...(children.get(p) ?? []));
  }
  return pids;
}
function cpuSeconds(pids) {
  let ticks = 0;
  for (const p of pids) {
    try {
      const f = readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(f[11]) + Number(f[12]);
    } catch { /* gone */ }
  }
  return ticks / 100;  // USER_HZ
}
function memoryOf(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const kb = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0) * 1024;
  return { rss: kb('Rss'), pss: kb('Pss'), private: kb('Private_Clean') + kb('Private_Dirty') };
}

// What a file of the site costs sent as it is, and gzipped (the site assembler wrote both beside
// every file compression helps).
function sizes(path) {
  const file = join(siteDir, path === '' ? 'index.html' : path);
  const size = (f) => (existsSync(f) ? statSync(f).size : null);
  const raw = size(file) ?? 0;
  return { br: size(`${file}.br`) ?? raw, gzip: size(`${file}.gz`) ?? raw };
}

// One first visit: a fresh browser profile, the network as given, the service worker left out so
// every request is the page's own.
async function firstVisit(browser, url, throttled) {
  const ctx = await browser.newContext({ ...devices.tablet, hasTouch: true, isMobile: true, serviceWorkers: 'block' });
  try {
    const page = await ctx.newPage();
    if (throttled) {
      const cdp = await ctx.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
    }
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('pebble-menu-ready').length > 0, null, { timeout: 60000, polling: 50 });
    return page.evaluate(() => {
      const at = (name) => performance.getEntriesByName(name)[0].startTime;
      const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')]
        .filter((e) => e.name.startsWith(location.origin))
        .map((e) => ({ path: new URL(e.name).pathname.slice(1), sent: e.transferSize, end: e.responseEnd }));
      return { firstFrame: at('pebble-first-frame'), ready: at('pebble-menu-ready'), entries };
    });
  } finally {
    await ctx.close();
  }
}

function loadFigures(how, f) {
  const upTo = (ms) => {
    const arrived = f.entries.filter((e) => e.end <= ms);
    return { sent: arrived.reduce((n, e) => n + e.sent, 0), gzip: arrived.reduce((n, e) => n + sizes(e.path).gzip, 0) };
  };
  const first = upTo(f.firstFrame), ready = upTo(f.ready);
  console.log(`site, ${how}: first drawn frame ${seconds(f.firstFrame)} s after navigation, menu ready ${seconds(f.ready)} s; ` +
    `before the first frame ${mb(first.sent)} MB as sent (${mb(first.gzip)} MB gzip), by the menu ready ${mb(ready.sent)} MB (${mb(ready.gzip)} MB gzip)`);
}

// Everything a tablet fetches over a tour of every screen: the page, the app, and every pack at
// its density (2x).
function wholeSite() {
  const site = JSON.parse(readFileSync(join(siteDir, 'packs.json'), 'utf8'));
  const shell = ['index.html', 'storage.js', 'boot.js', 'packs.json', 'pebblelite.js', 'pebblelite.wasm', 'pebblelite.worker.js', 'sw.js',
    'manifest.webmanifest', 'icons/icon-192.png'];
  const packs = Object.entries(site.packs).filter(([name]) => !name.endsWith('@1x')).map(([, p]) => p.url);
  const all = [...shell, ...packs].map(sizes);
  console.log(`site, everything a tablet fetches on a tour of every screen: ${mb(all.reduce((n, s) => n + s.br, 0))} MB as sent ` +
    `(${mb(all.reduce((n, s) => n + s.gzip, 0))} MB gzip), of which the app ${mb(sizes('pebblelite.wasm').br + sizes('pebblelite.js').br)} MB`);
}

// The stroke: 200 moves over 2.1 s, loops over the middle of the picture (content units).
const strokeAt = (i) => ({ x: 256 + 90 * Math.cos(i / 15) * Math.sin(i / 40), y: 150 + 60 * Math.sin(i / 11) });
const kMoves = 200, kMoveMs = 10.5;

async function browserStroke(browser, chromiumPids, url) {
  const { ctx, page } = await openApp(browser, 'tablet', url);
  try {
    const menu = await dump(page);
    await tapField(page, 'coloring_button');
    const chooser = await waitForScene(page, 'content.page.slidercolor');
    await tapField(page, 'image1');
    const d = await waitForScene(page, 'content.page.coloring');
    await sleep(1000);
    const pids = chromiumPids();
    const before = cpuSeconds(pids);
    const t = await touches(page);
    const at = (i) => { const p = strokeAt(i); return toPage(page, d, p.x, p.y); };
    await t.start([at(0)]);
    const start = Date.now();
    for (let i = 1; i <= kMoves; ++i) {
      await t.move([at(i)]);
      await sleep(Math.max(0, start + i * kMoveMs - Date.now()));
    }
    await t.end();
    await sleep(500);
    const cpu = cpuSeconds(pids) - before;
    // Where the two taps went, in content units, for the native run to make the same.
    const middle = (x, name) => { const b = field(x, name).bounds; return [(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2]; };
    return { cpu, taps: [middle(menu, 'coloring_button'), middle(chooser, 'image1')] };
  } finally {
    await ctx.close();
  }
}

// The native build in an X11 window of the tablet's pixels: the same taps and the same stroke,
// from an events script, its CPU (and the X server's) counted over the stroke and the half second
// after it, as for the browser.
async function nativeStroke(taps) {
  const scratch = mkdtempSync(join(tmpdir(), 'pebble-web-bench-'));
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2048x1536x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  try {
    const display = await new Promise((resolve, reject) => {
      xvfb.stdio[3].on('data', (chunk) => resolve(chunk.toString().trim()));
      xvfb.on('exit', () => reject(new Error('Xvfb did not start')));
    });
    const mark = (name) => join(scratch, `${name}.json`);
    const lines = [`at 1500 tap ${taps[0].join(' ')}`, `at 3500 tap ${taps[1].join(' ')}`, `at 5900 dump ${mark('before')}`];
    const begin = 6000;
    lines.push(`at ${begin} touch began 1 ${strokeAt(0).x} ${strokeAt(0).y}`);
    for (let i = 1; i <= kMoves; ++i) lines.push(`at ${Math.round(begin + i * kMoveMs)} touch moved 1 ${strokeAt(i).x} ${strokeAt(i).y}`);
    const end = Math.round(begin + kMoves * kMoveMs);
    lines.push(`at ${end} touch ended 1 ${strokeAt(kMoves).x} ${strokeAt(kMoves).y}`, `at ${end + 500} dump ${mark('after')}`, `at ${end + 800} exit`);
    writeFileSync(join(scratch, 'stroke.txt'), `${lines.join('\n')}\n`);
    const app = spawn(nativeApp, ['--content', nativeContent, '--documents', join(scratch, 'docs'), '--temp', join(scratch, 'tmp'),
      '--pictures', join(scratch, 'pictures'), '--model', 'web', '--platform', 'web', '--screen', '2048x1536', '--window', '2048x1536',
      '--events', join(scratch, 'stroke.txt')], { stdio: 'ignore', env: { ...process.env, DISPLAY: `:${display}`, SDL_VIDEODRIVER: 'x11', SDL_AUDIODRIVER: 'dummy' } });
    const ended = new Promise((resolve) => app.on('exit', resolve));
    const pids = [app.pid, xvfb.pid];
    const when = async (name) => { while (!existsSync(mark(name))) await sleep(2); return cpuSeconds(pids); };
    const before = await when('before');
    const after = await when('after');
    await ended;
    return after - before;
  } finally {
    xvfb.kill();
    rmSync(scratch, { recursive: true, force: true });
  }
}

// Every screen from the menu and back, as a family would go round them.
async function tour(page) {
  const roads = [['book_icon', 'content.page.book'], ['coloring_button', 'content.page.slidercolor', 'image1', 'content.page.coloring'],
    ['puzzle_button', 'content.page.sliderpuzzle', 'image1', 'content.page.puzzle'], ['PhotoBooth_button', 'content.page.photobooth'],
    ['training_video_icon', 'content.page.training'], ['TV', 'content.page.videopage']];
  for (const [from, to, on, onTo] of roads) {
    await tapField(page, from);
    await waitForScene(page, to);
    if (on) {
      await tapField(page, on);
      await waitForScene(page, onTo);
    }
    await sleep(1000);
    await tapField(page, 'HomeButton');
    await waitForScene(page, 'content.page.menu');
  }
}

const site = await serveSite();
const browser = await launchBrowser();
try {
  const cdp = await browser.newBrowserCDPSession();
  const processes = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo;
  const browserPid = (await processes()).find((p) => p.type === 'browser').id;
  const chromiumPids = () => processTree(browserPid);

  for (const throttled of [false, true]) {
    loadFigures(throttled ? 'throttled to 9 Mbit/s and 150 ms' : 'loopback', await firstVisit(browser, site.url, throttled));
  }
  wholeSite();

  const stroke = await browserStroke(browser, chromiumPids, site.url);
  let native = '';
  if (nativeApp) {
    const nativeCpu = await nativeStroke(stroke.taps);
    native = `; the native build's in an X11 window of the same pixels (app and X server) ${nativeCpu.toFixed(3)} s: ${(stroke.cpu / nativeCpu).toFixed(2)}x`;
  }
  console.log(`site: CPU of one 200-move, 2.1 s stroke on the colouring screen, every Chromium process, ${stroke.cpu.toFixed(3)} s${native}`);

  const { ctx, page } = await openApp(browser, 'tablet', site.url);
  try {
    await tour(page);
    await sleep(2000);
    const renderers = (await processes()).filter((p) => p.type === 'renderer').map((p) => ({ pid: p.id, ...memoryOf(p.id) }));
    const gpu = (await processes()).filter((p) => p.type === 'GPU').map((p) => memoryOf(p.id));
    const heap = await page.evaluate(() => performance.measureUserAgentSpecificMemory().then((m) => m.bytes, () => null));
    const wasm = await page.evaluate(() => wasmMemory.buffer.byteLength).catch(() => null);
    const tab = renderers.reduce((a, r) => (r.pss > a.pss ? r : a), { pss: 0 });
    console.log(`site: the tab after a tour of every screen: ${mb(tab.pss)} MB (proportional set of its renderer process; ${mb(tab.private)} MB its own, ` +
      `${mb(tab.rss)} MB resident)${wasm ? `, of which the app's WebAssembly memory ${mb(wasm)} MB` : ''}` +
      `${heap ? `; the page's own count (measureUserAgentSpecificMemory) ${mb(heap)} MB` : ''}; the GPU process beside it ${gpu.map((g) => `${mb(g.pss)} MB`).join(', ')}`);
  } finally {
    await ctx.close();
  }
} finally {
  await browser.close();
  site.stop();
}
