// The page's life as a tablet gives it: a hidden tab is a suspend (sound paused, settings
// stored) and showing it again resumes; the mute survives a reload; the app opens with the
// server gone once it has been visited; the first tap goes full screen; a resize lays the screen
// out anew; the held back key leaves the app; held upright, the page asks to be turned.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { devices, dump, field, launchBrowser, openApp, serveSite, tapField, waitFor, waitForScene } from './harness.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); site?.stop(); });

const channel = (d, n) => d.audio.channels.find((c) => c.channel === n);

// The tab hidden or shown as switching tabs does it, and, when hiding, the settings' storing.
async function setHidden(page, hidden) {
  return page.evaluate((h) => new Promise((resolve) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    if (h) {
      addEventListener('pebble-stored', (e) => resolve(e.detail.ok), { once: true });
      setTimeout(() => resolve('the settings were not stored within 10 s'), 10000);
    }
    document.dispatchEvent(new Event('visibilitychange'));
    if (!h) resolve(true);
  }), hidden);
}

describe('on a tablet', () => {
  test('a hidden tab pauses the narration and stores the settings; shown again, it reads on', async () => {
    const { ctx, page } = await openApp(browser, 'tablet', site.url);
    try {
      await tapField(page, 'book_icon');
      await waitForScene(page, 'content.page.book');
      await waitFor(page, 'the narration playing', (d) => channel(d, 15)?.playing);
      assert.equal(await setHidden(page, true), true);
      const hidden = await waitFor(page, 'the narration paused', (d) => channel(d, 15)?.paused);
      await page.waitForTimeout(800);
      assert.ok(Math.abs(channel(await dump(page), 15).positionMs - channel(hidden, 15).positionMs) < 50);
      await setHidden(page, false);
      await waitFor(page, 'the narration going on', (d) => channel(d, 15)?.playing && channel(d, 15).positionMs > channel(hidden, 15).positionMs + 200);
    } finally {
      await ctx.close();
    }
  });

  test('the mute is remembered across a reload', async () => {
    const { ctx, page } = await openApp(browser, 'tablet', site.url);
    try {
      await tapField(page, 'AudioIcon');
      await waitFor(page, 'the tune muted', (d) => channel(d, 10)?.volume === 0);
      assert.equal(await setHidden(page, true), true);
      await page.reload();
      await waitForScene(page, 'content.page.menu');
      const d = await waitFor(page, 'the tune still muted', (x) => channel(x, 10) !== undefined);
      assert.equal(channel(d, 10).volume, 0);
      assert.equal(field(d, 'audio_on').alpha, 0);
    } finally {
      await ctx.close();
    }
  });

  test('with the server gone, a reload still opens the app and the book', async () => {
    const own = await serveSite();
    const ctx = await browser.newContext({ ...devices.tablet, hasTouch: true, isMobile: true });
    try {
      const { page } = await openApp(browser, 'tablet', own.url, { context: ctx });
      await page.evaluate(() => navigator.serviceWorker.ready);
      await tapField(page, 'book_icon');
      await waitForScene(page, 'content.page.book');
      own.stop();
      await page.reload();
      await waitForScene(page, 'content.page.menu');
      await tapField(page, 'book_icon');
      await waitForScene(page, 'content.page.book');
    } finally {
      own.stop();
      await ctx.close();
    }
  });

  test("while a screen's pictures are on their way the pebble bounces, and the screen opens once they are in", async () => {
    const ctx = await browser.newContext({ ...devices.tablet, hasTouch: true, isMobile: true, serviceWorkers: 'block' });
    try {
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await ctx.route('**/content/image/colorslider@*.pack', async (route) => { await held; await route.continue(); });
      const { page } = await openApp(browser, 'tablet', site.url, { context: ctx });
      const sign = () => page.evaluate(() => document.getElementById('loading').classList.contains('shown'));
      assert.equal(await sign(), false);
      await tapField(page, 'coloring_button');
      await page.waitForFunction(() => document.getElementById('loading').classList.contains('shown'));
      assert.equal((await dump(page)).scene, 'content.page.menu');
      release();
      await waitForScene(page, 'content.page.slidercolor');
      assert.equal(await sign(), false);
    } finally {
      await ctx.close();
    }
  });

  test('the first tap asks for full screen, and still does what it touched', async () => {
    const { ctx, page } = await openApp(browser, 'tablet', site.url);
    try {
      assert.equal(await page.evaluate(() => document.fullscreenElement), null);
      await tapField(page, 'book_icon');
      await waitForScene(page, 'content.page.book');
      assert.equal(await page.evaluate(() => document.fullscreenElement?.tagName), 'HTML');
    } finally {
      await ctx.close();
    }
  });

  test("a resize lays the screen out anew for the page's new shape, and taps land on what they touch", async () => {
    const { ctx, page } = await openApp(browser, 'tablet', site.url);
    try {
      await page.setViewportSize({ width: 1280, height: 600 });
      const d = await waitFor(page, 'the new size', (x) => x.display.pixelWidth === 2560 && x.display.pixelHeight === 1200);
      // Wider than the content area now: strips beside it, none above or below.
      assert.ok(d.display.visible.xMin < 0 && d.display.visible.xMax > d.display.width, JSON.stringify(d.display.visible));
      assert.deepEqual([d.display.visible.yMin, d.display.visible.yMax], [0, d.display.height]);
      await tapField(page, 'book_icon');
      await waitForScene(page, 'content.page.book');
    } finally {
      await ctx.close();
    }
  });

  // A page cannot close itself: the held back key stores the settings and then takes the tab back
  // where it came from, or, with nowhere to go, starts the app again at its menu.
  for (const opened of ['from another page', 'on its own']) {
    test(`holding the back key two seconds, opened ${opened}, stores the settings and leaves the app`, async () => {
      const ctx = await browser.newContext({ ...devices.tablet, hasTouch: true, isMobile: true });
      try {
        const before = `${site.url}icons/icon-192.png`;
        let page = await ctx.newPage();
        if (opened === 'from another page') {
          await page.goto(before);
          await page.goto(site.url);
        } else {
          // A window of its own, as a home-screen app or a link to a new tab opens: nothing before it.
          [page] = await Promise.all([ctx.waitForEvent('page'), page.evaluate((url) => { window.open(url, '_blank', 'noopener'); }, site.url)]);
          assert.equal(await page.evaluate(() => history.length), 1);
        }
        page.lines = [];
        page.on('console', (m) => page.lines.push(m.text()));
        await waitForScene(page, 'content.page.menu');
        await tapField(page, 'AudioIcon');
        await waitFor(page, 'the tune muted', (d) => channel(d, 10)?.volume === 0);
        await page.evaluate(() => { window.sameRun = true; });
        await page.keyboard.down('Escape');
        await page.waitForTimeout(2600);
        await page.keyboard.up('Escape');
        if (opened === 'from another page') {
          await page.waitForURL(before);
          await page.goto(site.url);
        }
        const d = await waitFor(page, 'the app started again, the tune muted', (x) => channel(x, 10) !== undefined);
        assert.equal(await page.evaluate(() => window.sameRun), undefined, 'the app did not end');
        assert.equal(channel(d, 10).volume, 0);
      } finally {
        await ctx.close();
      }
    });
  }

  test('held upright, the page shows the picture asking to turn it', async () => {
    const ctx = await browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    try {
      const page = await ctx.newPage();
      await page.goto(site.url);
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'flex');
      await page.setViewportSize({ width: 1024, height: 768 });
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'none');
    } finally {
      await ctx.close();
    }
  });
});
