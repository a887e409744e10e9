// The settings in the browser's storage: one tab keeps them while a second runs without keeping
// any, a browser that refuses storage still runs the app and says so once, and a storage that is
// full keeps the settings stored before, whole.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { devices, dump, field, launchBrowser, openApp, serveSite, tapField, waitFor } from './harness.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); site?.stop(); });

const tune = (d) => d.audio.channels.find((c) => c.channel === 10);
const newContext = () => browser.newContext({ ...devices.tablet, hasTouch: true, isMobile: true });

// The tab hidden and shown again, as switching away and back does it (the app saves when hidden),
// and what the storing said, or null when no storing ended within the wait.
function hideAndSave(page, waitMs = 10000) {
  return page.evaluate((ms) => {
    const shown = (visible) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (visible ? 'visible' : 'hidden') });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => !visible });
      document.dispatchEvent(new Event('visibilitychange'));
    };
    return new Promise((resolve) => {
      addEventListener('pebble-stored', (e) => resolve(e.detail.ok), { once: true });
      setTimeout(() => resolve(null), ms);
      shown(false);
    }).then((ok) => { shown(true); return ok; });
  }, waitMs);
}

// The settings file as IndexedDB holds it, or null.
function storedSettings(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('pebblelite', 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('files').objectStore('files').get('/documents/pebblelite.json');
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result) : null);
      get.onerror = () => reject(get.error);
    };
  }));
}

async function toggleMute(page, muted) {
  await tapField(page, 'AudioIcon');
  await waitFor(page, muted ? 'the tune muted' : 'the tune sounding', (d) => (tune(d)?.volume === 0) === muted);
}

describe('the settings in the browser', () => {
  test('of two tabs, the first keeps the settings and the second says it keeps none', async () => {
    const ctx = await newContext();
    try {
      const first = (await openApp(browser, 'tablet', site.url, { context: ctx })).page;
      const second = (await openApp(browser, 'tablet', site.url, { context: ctx })).page;
      const says = (p) => p.lines.filter((l) => l.includes('another tab of pebblelite keeps the settings')).length;
      assert.equal(says(first), 0);
      assert.equal(says(second), 1);

      await toggleMute(second, true);
      assert.equal(await hideAndSave(second, 1500), null, 'the second tab stored its settings');
      assert.equal(await storedSettings(second), null);

      await toggleMute(first, true);
      assert.equal(await hideAndSave(first), true);
      assert.equal(JSON.parse(await storedSettings(first)).Appdb.volume, 0);
    } finally {
      await ctx.close();
    }
  });

  test('where the browser refuses storage, the app runs and says once that nothing will be kept', async () => {
    const ctx = await newContext();
    await ctx.addInitScript(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage is not allowed here', 'SecurityError'); };
    });
    try {
      const { page } = await openApp(browser, 'tablet', site.url, { context: ctx });
      await toggleMute(page, true);
      assert.equal(await hideAndSave(page, 1500), null);
      await toggleMute(page, false);
      const said = page.lines.filter((l) => l.includes('nothing will be saved'));
      assert.equal(said.length, 1, page.lines.join('\n'));
    } finally {
      await ctx.close();
    }
  });

  test('a full storage keeps the settings stored before, whole', async () => {
    const ctx = await newContext();
    await ctx.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.storageFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
        return put.apply(this, args);
      };
    });
    try {
      const { page } = await openApp(browser, 'tablet', site.url, { context: ctx });
      await toggleMute(page, true);
      assert.equal(await hideAndSave(page), true);
      const before = await storedSettings(page);

      await page.evaluate(() => { window.storageFull = true; });
      await toggleMute(page, false);
      assert.equal(await hideAndSave(page), false);
      assert.equal(await storedSettings(page), before);
      assert.ok(page.lines.some((l) => l.includes('could not be stored')), page.lines.join('\n'));

      await page.evaluate(() => { window.storageFull = false; });
      await page.reload();
      const d = await waitFor(page, 'the tune', (x) => tune(x) !== undefined);
      assert.equal(tune(d).volume, 0, 'the earlier settings came back');
      assert.equal(field(d, 'audio_on').alpha, 0);
    } finally {
      await ctx.close();
    }
  });
});
