// What the browser tests share: the site served on a free loopback port, Debian's Chromium driven
// by playwright-core, a tablet's and a phone's screen, and the app's own dump to see its state.
import { spawn, execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const siteDir = process.env.PEBBLE_SITE ?? join(here, '..', '..', 'build-web', 'site');

export const devices = {
  tablet: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
  phone: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
};

// Serves the site; resolves to { url, stop() }.
export function serveSite() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [join(here, '..', 'serve.mjs'), siteDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(chunk.toString());
      if (found) resolve({ url: found[0], stop: () => server.kill() });
    });
  });
}

function chromiumPath() {
  if (process.env.PEBBLE_CHROMIUM) return process.env.PEBBLE_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

// extraArgs: Chromium's own switches, such as its fake camera and microphone.
export async function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    // Nothing but the site: this machine's network is closed, and Chromium's own calls home fail.
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', '--autoplay-policy=no-user-gesture-required', ...extraArgs],
  });
}

// A touch device of the given kind, with the page's console collected for the failure message.
export async function openApp(browser, kind, url, { context } = {}) {
  const ctx = context ?? await browser.newContext({ ...devices[kind], hasTouch: true, isMobile: true });
  const page = await ctx.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push(`page error: ${e.message}`));
  await page.goto(url);
  await waitForScene(page, 'content.page.menu');
  return { ctx, page };
}

export const dump = (page) => page.evaluate(() => window.pebbleDump?.() ?? null);

export async function waitFor(page, what, test, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const d = await dump(page).catch(() => null);
    if (d && test(d)) return d;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; console:\n${page.lines.slice(-20).join('\n')}`);
    await page.waitForTimeout(100);
  }
}

// The scene shown, its slide in over.
export async function waitForScene(page, scene, timeoutMs) {
  await waitFor(page, `the scene ${scene}`, (d) => d.scene === scene, timeoutMs);
  await page.waitForTimeout(500);
  return dump(page);
}

// Every display object of a dump, depth first.
export function* nodes(node) {
  yield node;
  for (const child of node.children ?? []) yield* nodes(child);
}

export function field(d, name) {
  for (const n of nodes(d.root)) if (n.field === name) return n;
  throw new Error(`no field ${name} in ${d.scene}`);
}

// Content units to the page's CSS pixels, through the part of the content the screen shows.
export function toPage(page, d, x, y) {
  const v = d.display.visible;
  const { width, height } = page.viewportSize();
  return { x: ((x - v.xMin) / (v.xMax - v.xMin)) * width, y: ((y - v.yMin) / (v.yMax - v.yMin)) * height };
}

export function centre(page, d, name) {
  const b = field(d, name).bounds;
  return toPage(page, d, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

export async function tapField(page, name) {
  const d = await dump(page);
  const p = centre(page, d, name);
  await page.touchscreen.tap(p.x, p.y);
}

// Touch points through the DevTools protocol, which playwright's touchscreen has only taps for.
export async function touches(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });
  return {
    start: (points) => send('touchStart', points),
    move: (points) => send('touchMove', points),
    end: () => send('touchEnd', []),
  };
}

// A finger moved in steps from a to b.
export async function drag(page, a, b, steps = 12) {
  const t = await touches(page);
  await t.start([a]);
  for (let i = 1; i <= steps; ++i) {
    await t.move([{ x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps }]);
    await page.waitForTimeout(16);
  }
  await t.end();
}
