// The page's life as a tablet gives it: a hidden tab is a suspend (sound paused, settings
// stored) and showing it again resumes; the mute survives a reload; the app opens with the
// server gone once it has been visited; held upright, the page asks to be turned.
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
