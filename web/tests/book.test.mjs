// The book read aloud in the browser: words lit while the narration plays and unlit after, a
// pause that holds both, each page's narration fetched as the page is read, and a page turned by a
// swipe, on a tablet and on a phone.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { devices, drag, dump, field, launchBrowser, nodes, openApp, serveSite, tapField, toPage, waitFor, waitForScene } from './harness.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); site?.stop(); });

const narration = (d) => d.audio.channels.find((c) => c.channel === 15);
// A word is lit while its highlight-coloured copy shows.
const litWords = (d) => [...nodes(d.root)].filter((n) => n.kind === 'text' && n.alpha > 0.5 && n.color.some((c) => c > 0))
  .map((n) => `${n.text}@${n.bounds.xMin},${n.bounds.yMin}`);

async function openBook(kind) {
  const app = await openApp(browser, kind, site.url);
  await tapField(app.page, 'book_icon');
  await waitForScene(app.page, 'content.page.book');
  return app;
}

for (const kind of ['tablet', 'phone']) {
  describe(`on a ${kind}`, () => {
    test('the words light in turn while the narration plays, and a pause holds both', async () => {
      const { ctx, page } = await openBook(kind);
      try {
        const first = await waitFor(page, 'a lit word', (d) => narration(d)?.playing && litWords(d).length > 0);
        const firstLit = litWords(first)[0];
        const later = await waitFor(page, 'the first word unlit and another lit',
          (d) => !litWords(d).includes(firstLit) && litWords(d).length > 0);
        assert.ok(narration(later).positionMs > narration(first).positionMs);

        await tapField(page, 'Pause');
        const paused = await waitFor(page, 'the narration paused', (d) => narration(d)?.paused);
        assert.equal(field(paused, 'Play').alpha, 1);
        await page.waitForTimeout(1000);
        const still = await dump(page);
        assert.deepEqual(litWords(still), litWords(paused));
        assert.ok(Math.abs(narration(still).positionMs - narration(paused).positionMs) < 50);

        await tapField(page, 'Play');
        await waitFor(page, 'the narration going on', (d) => narration(d)?.playing && narration(d).positionMs > narration(still).positionMs + 300);
      } finally {
        await ctx.close();
      }
    });

    test("each page's narration is fetched when the page is first read, and the next page's behind it", async () => {
      const ctx = await browser.newContext({ ...devices[kind], hasTouch: true, isMobile: true });
      const fetched = new Set();
      ctx.on('request', (r) => { const page = /\/content\/audio\/page(\d+)\.pack$/.exec(new URL(r.url()).pathname); if (page) fetched.add(Number(page[1])); });
      try {
        const { page } = await openApp(browser, kind, site.url, { context: ctx });
        assert.deepEqual([...fetched], [], 'narration came with the menu');
        await tapField(page, 'book_icon');
        await waitForScene(page, 'content.page.book');
        await waitFor(page, 'page 1 read aloud', (d) => narration(d)?.playing && narration(d).file.endsWith('page1.mp3'));
        await waitFor(page, 'page 2 fetched behind it', () => fetched.has(2));
        assert.deepEqual([...fetched].sort(), [1, 2]);

        const d = await dump(page);
        await drag(page, toPage(page, d, 400, 200), toPage(page, d, 100, 200));
        await waitFor(page, 'page 2 read aloud', (x) => narration(x)?.playing && narration(x).file.endsWith('page2.mp3'));
        await waitFor(page, 'page 3 fetched behind it', () => fetched.has(3));
        assert.deepEqual([...fetched].sort(), [1, 2, 3]);
      } finally {
        await ctx.close();
      }
    });

    test('a swipe turns the page', async () => {
      const { ctx, page } = await openBook(kind);
      try {
        const d = await dump(page);
        const from = toPage(page, d, 400, 200), to = toPage(page, d, 100, 200);
        await drag(page, from, to);
        const turned = await waitFor(page, 'page 2', (x) => [...nodes(x.root)].some((n) => n.field === 'page2'));
        assert.ok(narration(turned) === undefined || !narration(turned).file.endsWith('page1.mp3'));
      } finally {
        await ctx.close();
      }
    });
  });
}
