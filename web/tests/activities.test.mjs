// The activities by touch in the browser: a colouring stroke saved as a download whose pixels
// show it, a puzzle piece dropped into its slot, and a sticker pinched and turned by two fingers.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { drag, dump, field, launchBrowser, nodes, openApp, serveSite, tapField, toPage, touches, waitFor, waitForScene } from './harness.mjs';
import { decodePng } from './png.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); site?.stop(); });

async function saved(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), tapField(page, 'Save')]);
  return decodePng(await readFile(await download.path()));
}

for (const kind of ['tablet', 'phone']) {
  describe(`on a ${kind}`, () => {
    // To do: the save's picture does not reach the page as a download yet.
    test('a colouring stroke is in the picture the save hands over', { todo: 'the saved picture in the browser' }, async () => {
      const { ctx, page } = await openApp(browser, kind, site.url);
      try {
        await tapField(page, 'coloring_button');
        await waitForScene(page, 'content.page.slidercolor');
        await tapField(page, 'image1');
        const d = await waitForScene(page, 'content.page.coloring');
        const before = await saved(page);
        const a = toPage(page, d, 180, 150), b = toPage(page, d, 330, 150);
        await drag(page, a, b, 20);
        await page.waitForTimeout(300);
        const after = await saved(page);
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

    // To do: the browser's touch moves do not reach the piece yet (the book's swipe, which needs
    // only where a touch began and ended, does pass).
    test('a puzzle piece dragged from the tray drops into its slot', { todo: 'touch moves in the browser' }, async () => {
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
        const placed = await waitFor(page, `piece ${number} placed`,
          (x) => !field(x, 'puzzleTile').children.some((c) => c.field === tray.field));
        assert.ok([...nodes(field(placed, 'pieces'))].some((n) => n.image?.endsWith(`/${number}.png`)));
      } finally {
        await ctx.close();
      }
    });

    test('a sticker is pinched larger and turned by two fingers', { todo: 'touch moves in the browser' }, async () => {
      const { ctx, page } = await openApp(browser, kind, site.url);
      try {
        await tapField(page, 'PhotoBooth_button');
        await waitForScene(page, 'content.page.photobooth');
        await tapField(page, '1');
        const d = await waitFor(page, 'a sticker on the photo', (x) => stickers(x).length === 1);
        const b = stickers(d)[0].bounds;
        const cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
        const t = await touches(page);
        const at = (angle, r) => toPage(page, d, cx + r * Math.cos(angle), cy + r * Math.sin(angle));
        await t.start([at(0, 10), at(Math.PI, 10)]);
        for (let i = 1; i <= 15; ++i) {
          const turn = (i / 15) * (Math.PI / 4), r = 10 + i * 2;
          await t.move([at(turn, r), at(Math.PI + turn, r)]);
          await page.waitForTimeout(16);
        }
        await t.end();
        const after = stickers(await dump(page))[0];
        const w = (x) => x.bounds.xMax - x.bounds.xMin, h = (x) => x.bounds.yMax - x.bounds.yMin;
        const first = stickers(d)[0];
        assert.ok(w(after) > 1.5 * w(first), `width ${w(first)} -> ${w(after)}`);
        // A turned sticker's box is of another shape than its upright one (the sticker is not square).
        const shape = (x) => w(x) / h(x);
        assert.ok(Math.abs(shape(after) - shape(first)) > 0.2 * shape(first), `shape ${shape(first)} -> ${shape(after)}`);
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
