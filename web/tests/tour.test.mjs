// Every screen reached by touch from the menu and left again, on a tablet and on a phone.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openApp, serveSite, tapField, waitForScene } from './harness.mjs';

let site, browser;
before(async () => { site = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); site?.stop(); });

// From the menu: the field tapped, the screen it opens, and what leads on from there.
const roads = [
  { from: 'book_icon', to: 'content.page.book' },
  { from: 'coloring_button', to: 'content.page.slidercolor', on: { from: 'image1', to: 'content.page.coloring', back: 'Back' } },
  { from: 'puzzle_button', to: 'content.page.sliderpuzzle', on: { from: 'image1', to: 'content.page.puzzle', back: 'Back' } },
  { from: 'PhotoBooth_button', to: 'content.page.photobooth' },
  { from: 'training_video_icon', to: 'content.page.training' },
  { from: 'TV', to: 'content.page.videopage' },
];

for (const kind of ['tablet', 'phone']) {
  describe(`on a ${kind}`, () => {
    test('every screen opens from the menu and its home button leads back', async () => {
      const { ctx, page } = await openApp(browser, kind, site.url);
      try {
        for (const road of roads) {
          await tapField(page, road.from);
          await waitForScene(page, road.to);
          if (road.on) {
            await tapField(page, road.on.from);
            await waitForScene(page, road.on.to);
            await tapField(page, road.on.back);
            await waitForScene(page, road.to);
          }
          await tapField(page, 'HomeButton');
          const back = await waitForScene(page, 'content.page.menu');
          assert.equal(back.scene, 'content.page.menu');
        }
      } finally {
        await ctx.close();
      }
    });
  });
}
