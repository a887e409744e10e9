// The activities by touch in the browser: a colouring stroke saved as a download whose pixels
// show it, or given to the share sheet where the browser has one for files; a puzzle piece
// dropped into its slot; a sticker pinched and turned by two fingers.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { devices, drag, field, launchBrowser, nodes, openApp, serveSite, tapField, toPage, touches, waitFor, waitForScene } from './harness.mjs';
import { decodePng } from './png.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); site?.stop(); });

const savedName = /^pebblelite-\d{8}-\d{6}-\d+\.png$/;
const noticeShown = (d) => field(d, 'Popup_pad').alpha === 1;

async function openColouring(browser, kind, url, options) {
  const app = await openApp(browser, kind, url, options);
  await tapField(app.page, 'coloring_button');
  await waitForScene(app.page, 'content.page.slidercolor');
  await tapField(app.page, 'image1');
  return { ...app, d: await waitForScene(app.page, 'content.page.coloring') };
}

// The save's download: its name, its picture, and the notice it brought.
async function savedDownload(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), tapField(page, 'Save')]);
  assert.match(download.suggestedFilename(), savedName);
  const shown = await waitFor(page, 'the save notice', noticeShown);
  assert.deepEqual([field(shown, 'Saved').alpha, field(shown, 'NotSaved').alpha], [1, 0]);
  await waitFor(page, 'the save notice gone', (x) => !noticeShown(x), 10000);
  return decodePng(await readFile(await download.path()));
}

// A browser whose share sheet takes files: the page's navigator.share answers as the test says,
// and keeps what it was given.
async function sharingContext(browser, kind) {
  const ctx = await browser.newContext({ ...devices[kind], hasTouch: true, isMobile: true });
  await ctx.addInitScript(() => {
    window.shared = [];
    window.shareAnswer = 'take';
    navigator.canShare = (data) => Array.isArray(data?.files) && data.files.length > 0;
    navigator.share = async (data) => {
      const file = data.files[0];
      window.shared.push({ name: file.name, type: file.type, bytes: [...new Uint8Array(await file.arrayBuffer())] });
      if (window.shareAnswer !== 'take') throw new DOMException('closed', 'AbortError');
    };
  });
  return ctx;
}

for (const kind of ['tablet', 'phone']) {
  describe(`on a ${kind}`, () => {
    test('a colouring stroke is in the picture the save downloads, under the app\'s name', async () => {
      const { ctx, page, d } = await openColouring(browser, kind, site.url);
      try {
        const before = await savedDownload(page);
        // Across the middle of the picture's area, half its width.
        const area = field(d, 'rect').bounds, mid = (area.yMin + area.yMax) / 2, w = area.xMax - area.xMin;
        await drag(page, toPage(page, d, area.xMin + w / 4, mid), toPage(page, d, area.xMax - w / 4, mid), 20);
        await page.waitForTimeout(300);
        const after = await savedDownload(page);
        assert.deepEqual([after.width, after.height], [before.width, before.height]);
        // Along the middle row of the saved picture, the stroke changed pixels the first save had.
        const y = Math.round(after.height / 2);
        let changed = 0;
        for (let x = 0; x < after.width; ++x) if (after.pixel(x, y).join() !== before.pixel(x, y).join()) ++changed;
        assert.ok(changed > after.width / 5, `only ${changed} of ${after.width} pixels changed`);
      } finally {
        await ctx.close();
      }
    });

    test('where the browser shares files, the save goes to the share sheet, and "Saved" shows only when it took it', async () => {
      const context = await sharingContext(browser, kind);
      const { ctx, page } = await openColouring(browser, kind, site.url, { context });
      try {
        let downloads = 0;
        page.on('download', () => ++downloads);
        await tapField(page, 'Save');
        const taken = await waitFor(page, 'the save notice', noticeShown);
        assert.deepEqual([field(taken, 'Saved').alpha, field(taken, 'NotSaved').alpha], [1, 0]);
        const [file] = await page.evaluate(() => window.shared);
        assert.match(file.name, savedName);
        assert.equal(file.type, 'image/png');
        const picture = decodePng(Buffer.from(file.bytes));
        assert.ok(picture.width > 100 && picture.height > 100, `${picture.width}x${picture.height}`);
        await waitFor(page, 'the save notice gone', (x) => !noticeShown(x), 10000);

        // The sheet closed without taking it: nothing was kept, and the notice says so.
        await page.evaluate(() => { window.shareAnswer = 'close'; });
        await tapField(page, 'Save');
        const closed = await waitFor(page, 'the not-saved notice', noticeShown);
        assert.deepEqual([field(closed, 'Saved').alpha, field(closed, 'NotSaved').alpha], [0, 1]);
        assert.equal(await page.evaluate(() => window.shared.length), 2);
        assert.equal(downloads, 0);
      } finally {
        await ctx.close();
      }
    });

    test('a puzzle piece dragged from the tray drops into its slot', async () => {
      const { ctx, page } = await openApp(browser, kind, site.url);
      try {
        await tapField(page, 'puzzle_button');
        await waitForScene(page, 'content.page.sliderpuzzle');
        await tapField(page, 'image1');
        const d = await waitForScene(page, 'content.page.puzzle');
        // The first piece the tray shows, and the slot of the same number on the board.
        const tray = field(d, 'puzzleTile').children.find((c) => c.bounds.xMin >= d.display.visible.xMin);
        const number = tray.field.replace('tile', '');
        const from = tray.bounds, slot = field(d, `Tile${number}`).bounds;
        await drag(page, toPage(page, d, (from.xMin + from.xMax) / 2, (from.yMin + from.yMax) / 2),
          toPage(page, d, (slot.xMin + slot.xMax) / 2, (slot.yMin + slot.yMax) / 2), 20);
        // Placed, the piece sits on its slot and both fade: the picture shows through there.
        const placed = await waitFor(page, `piece ${number} placed`, (x) => field(x, `Tile${number}`).alpha === 0);
        const piece = field(placed, `piece${number}`);
        assert.ok(piece.image.endsWith(`/${number}.png`));
        assert.equal(piece.alpha, 0);
        const mid = (b) => [(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2];
        for (const [p, q] of mid(piece.bounds).map((v, i) => [v, mid(slot)[i]])) assert.ok(Math.abs(p - q) < 0.5, `piece at ${mid(piece.bounds)}, slot at ${mid(slot)}`);
      } finally {
        await ctx.close();
      }
    });

    test('a sticker is pinched larger and turned by two fingers', async () => {
      const { ctx, page } = await openApp(browser, kind, site.url);
      try {
        await tapField(page, 'PhotoBooth_button');
        await waitForScene(page, 'content.page.photobooth');
        await tapField(page, '1');
        const d = await waitFor(page, 'a sticker on the photo', (x) => stickers(x).length === 1);
        const first = stickers(d)[0];
        const w = (x) => x.bounds.xMax - x.bounds.xMin, h = (x) => x.bounds.yMax - x.bounds.yMin;
        const cx = (first.bounds.xMin + first.bounds.xMax) / 2, cy = (first.bounds.yMin + first.bounds.yMax) / 2;
        // Both fingers land on the sticker, one after the other, then move apart to 2.5 times
        // their distance while turning a quarter of a half turn clockwise.
        const r0 = Math.min(w(first), h(first)) / 4;
        const at = (angle, r) => toPage(page, d, cx + r * Math.cos(angle), cy + r * Math.sin(angle));
        const t = await touches(page);
        await t.start([at(0, r0)]);
        await page.waitForTimeout(50);
        await t.start([at(0, r0), at(Math.PI, r0)]);
        for (let i = 1; i <= 15; ++i) {
          const turn = (i / 15) * (Math.PI / 4), r = r0 * (1 + (1.5 * i) / 15);
          await t.move([at(turn, r), at(Math.PI + turn, r)]);
          await page.waitForTimeout(16);
        }
        await t.end();
        const after = stickers(await waitFor(page, 'the sticker turned', (x) => stickers(x)[0]?.rotation !== undefined))[0];
        assert.ok(Math.abs(after.rotation - 45) < 3, `turned ${after.rotation} degrees`);
        // Turned by 45 degrees at 2.5 times the size, its box is (w + h) x 2.5 / sqrt 2 wide.
        const expected = (2.5 * (w(first) + h(first))) / Math.SQRT2;
        assert.ok(Math.abs(w(after) - expected) < 0.1 * expected, `width ${w(first)} -> ${w(after)}, expected ${expected}`);
      } finally {
        await ctx.close();
      }
    });
  });
}

// The stickers put on the photo: images from the sticker folder inside the photo's group.
function stickers(d) {
  return [...nodes(field(d, 'photoGroup'))].filter((n) => n.image?.startsWith('content/image/photo/'));
}
