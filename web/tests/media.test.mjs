// The media parts in the browser, by touch on a tablet: clips and videos in the page's player
// (to their end, closed, and every way a load fails, from the site and from a server elsewhere),
// the booth's camera through Chromium's fake device and refused, the photo library through the
// file chooser (a JPEG turned by its EXIF orientation, a file that cannot be read), and the
// child's reading recorded from a fake microphone playing a Festival reading, played back with
// its highlighting, and refused.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { devices, dump, field, launchBrowser, nodes, openApp, serveSite, siteDir, tapField, toPage, waitFor, waitForScene } from './harness.mjs';
import { decodePng } from './png.mjs';

const fakeDevices = ['--use-fake-device-for-media-stream'];
let site, remote, scratch, browser, refusing;

// The first words of page 1 as the story's narrator reads them: what the fake microphone hears.
const reading = 'On a green hill by the sea sits the village of Pebbleby. The houses are round, the roofs are red.';

async function festivalReading(wave) {
  const script = join(scratch, 'read.scm');
  await fs.writeFile(script, `(voice_cmu_us_slt_arctic_hts)\n(set! page (Utterance Text "${reading}"))\n(utt.synth page)\n` +
    `(utt.save.wave page "${wave}" 'riff)\n`);
  execFileSync('festival', ['-b', script]);
}

// A server of clips elsewhere (another port is another origin), one folder per way it answers.
function serveRemoteClips() {
  const hanging = new Set();
  const server = createServer((req, res) => {
    const [, how, ...rest] = new URL(req.url, 'http://x').pathname.split('/');
    const cors = { 'Access-Control-Allow-Origin': '*' };
    const file = join(siteDir, 'videos', ...rest);
    if (how === 'slow') { hanging.add(res); return; }  // answers nothing, ever
    if (how === 'missing') { res.writeHead(404, cors).end(); return; }
    if (how === 'broken') { res.writeHead(200, { ...cors, 'Content-Type': 'video/mp4' }).end(Buffer.alloc(40000, 0x5a)); return; }
    fs.stat(file).then((stat) => {
      res.writeHead(200, { ...(how === 'cors' ? cors : {}), 'Content-Type': 'video/mp4', 'Content-Length': stat.size });
      createReadStream(file).pipe(res);
    }, () => res.writeHead(404, cors).end());
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    base: (how) => `http://127.0.0.1:${server.address().port}/${how}/`,
    stop: () => { for (const res of hanging) res.destroy(); server.close(); },
  })));
}

before(async () => {
  site = await serveSite();
  remote = await serveRemoteClips();
  scratch = await fs.mkdtemp(join(tmpdir(), 'pebble-media-'));
  const wave = join(scratch, 'reading.wav');
  await festivalReading(wave);
  browser = await launchBrowser([...fakeDevices, '--use-fake-ui-for-media-stream', `--use-file-for-fake-audio-capture=${wave}%noloop`]);
  // Without the fake permission prompt, headless Chromium refuses every camera and microphone.
  refusing = await launchBrowser(fakeDevices);
});
after(async () => {
  await browser?.close();
  await refusing?.close();
  remote?.stop();
  site?.stop();
  if (scratch) await fs.rm(scratch, { recursive: true, force: true });
});

const tune = (d) => d.audio.channels.find((c) => c.channel === 10);
const narration = (d) => d.audio.channels.find((c) => c.channel === 15);
const litWords = (d) => [...nodes(d.root)].filter((n) => n.kind === 'text' && n.alpha > 0.5 && n.color.some((c) => c > 0)).map((n) => n.text);
const find = (d, name) => [...nodes(d.root)].find((n) => n.field === name);
// A field inside another, where the name alone is not unique (the bar's camera and the popup's).
const inside = (d, parent, name) => [...nodes(field(d, parent))].find((n) => n.field === name);

async function tapNode(page, d, node) {
  const b = node.bounds;
  const p = toPage(page, d, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  await page.touchscreen.tap(p.x, p.y);
}

// How the page's player stands: its element, and how far the clip has played.
const player = (page) => page.evaluate(() => {
  const v = document.querySelector('#pebble-video video');
  return v ? { time: v.currentTime, src: v.currentSrc } : null;
});

describe('clips and videos', () => {
  test('a video plays to its end in the page player, and the tune comes back unmuted', async () => {
    const { ctx, page } = await openApp(browser, 'tablet', site.url);
    try {
      await tapField(page, 'AudioIcon');
      await waitFor(page, 'the tune muted', (d) => tune(d)?.volume === 0 && field(d, 'audio_on').alpha === 0);
      await tapField(page, 'training_video_icon');
      await waitForScene(page, 'content.page.training');
      await tapField(page, 'video1');
      const playing = await waitFor(page, 'the video showing', (d) => d.video?.showing);
      assert.equal(playing.video.url, new URL('videos/Books/Assets/Pebbleby/hero1.m4v', site.url).href);
      await page.waitForTimeout(1500);
      assert.ok((await player(page))?.time > 0.5, 'the clip does not advance');
      const during = await dump(page);
      assert.equal(tune(during).volume, 0);
      assert.equal(field(during, 'audio_on').alpha, 0);  // the toggle keeps its state from before
      const ended = await waitFor(page, 'the video over', (d) => !d.video.showing, 15000);
      assert.equal(tune(ended).volume, 1);
      assert.equal(field(ended, 'audio_on').alpha, 1);
      assert.equal(await player(page), null);
      assert.ok(page.lines.includes('video session ended'));
    } finally {
      await ctx.close();
    }
  });

  test('the player closed early by its button, or by Escape, is done as at the end', async () => {
    const { ctx, page } = await openApp(browser, 'tablet', site.url);
    try {
      await tapField(page, 'TV');
      await waitForScene(page, 'content.page.videopage');
      for (const close of [() => page.locator('#pebble-video button').tap(), () => page.keyboard.press('Escape')]) {
        await tapField(page, 'Video_Icon1');
        await waitFor(page, 'the video showing', (d) => d.video?.showing);
        await page.waitForTimeout(500);
        await close();
        const closed = await waitFor(page, 'the video closed', (d) => !d.video.showing, 3000);
        assert.equal(tune(closed).volume, 1);
        assert.equal(await player(page), null);
      }
      assert.equal(page.lines.filter((l) => l === 'video session ended').length, 2);
      // The key that closed the player never reached the screen beneath: it is still there.
      assert.equal((await dump(page)).scene, 'content.page.videopage');
    } finally {
      await ctx.close();
    }
  });

  test('a page clip from a server elsewhere that sends CORS headers plays, and the reading goes on after', async () => {
    const { ctx, page } = await openApp(browser, 'tablet', `${site.url}?video-server=${encodeURIComponent(remote.base('cors'))}`);
    try {
      await tapField(page, 'book_icon');
      await waitForScene(page, 'content.page.book');
      await tapField(page, 'Video');
      const showing = await waitFor(page, 'the clip showing', (d) => d.video?.showing);
      assert.equal(showing.video.url, `${remote.base('cors')}Books/Assets/Pebbleby/1.m4v`);
      await page.waitForTimeout(1500);
      assert.ok((await player(page))?.time > 0.5, 'the clip does not advance');
      await waitFor(page, 'the clip over and the reading on', (d) => !d.video.showing && narration(d)?.playing, 15000);
    } finally {
      await ctx.close();
    }
  });

  // What mpv does for each on the desktop: the clip ends as a failed load, the reading goes on.
  const failures = [
    { how: 'missing', why: /could not be loaded/, withinMs: 4000 },
    { how: 'broken', why: /could not be (loaded|decoded)/, withinMs: 4000 },
    { how: 'plain', why: /could not be loaded|network/, withinMs: 4000 },  // no CORS headers: the page may not load it
    { how: 'slow', why: /nothing arrived for 10 s/, withinMs: 14000 },
  ];
  for (const { how, why, withinMs } of failures) {
    test(`a clip from a server that is ${how} ends as a failed load`, async () => {
      const { ctx, page } = await openApp(browser, 'tablet', `${site.url}?video-server=${encodeURIComponent(remote.base(how))}`);
      try {
        await tapField(page, 'book_icon');
        await waitForScene(page, 'content.page.book');
        const start = Date.now();
        await tapField(page, 'Video');
        // A clip that fails at once may be gone before the first look.
        const said = () => page.lines.some((l) => l.startsWith('pebblelite: video '));
        await waitFor(page, 'the clip showing or its failure said', (d) => d.video?.showing || said());
        await waitFor(page, 'the clip ended', (d) => !d.video?.showing, withinMs + 2000);
        assert.ok(Date.now() - start < withinMs, `ended after ${Date.now() - start} ms`);
        assert.equal(await player(page), null);
        assert.ok(page.lines.some((l) => l.startsWith('pebblelite: video ') && why.test(l)), page.lines.join('\n'));
        await waitFor(page, 'the reading going on', (d) => narration(d)?.playing);
      } finally {
        await ctx.close();
      }
    });
  }
});

// A tablet whose page keeps every camera and microphone track it was given, to see which are live.
async function watchedTablet(on) {
  const context = await on.newContext({ ...devices.tablet, hasTouch: true, isMobile: true });
  await context.addInitScript(() => {
    window.pebbleTracks = [];
    const ask = MediaDevices.prototype.getUserMedia;
    MediaDevices.prototype.getUserMedia = function (wanted) {
      return ask.call(this, wanted).then((media) => { window.pebbleTracks.push(...media.getTracks()); return media; });
    };
  });
  return openApp(on, 'tablet', site.url, { context });
}
const liveTracks = (page) => page.evaluate(() => window.pebbleTracks.filter((t) => t.readyState === 'live').map((t) => t.kind));
// A device is let go of on the page's next turn after its picker or take ends.
async function allTracksEnded(page, what) {
  for (const end = Date.now() + 3000; (await liveTracks(page)).length > 0;) {
    if (Date.now() > end) assert.fail(`${what} is still on`);
    await page.waitForTimeout(100);
  }
}

async function openBooth(on) {
  const app = await watchedTablet(on);
  await tapField(app.page, 'PhotoBooth_button');
  await waitForScene(app.page, 'content.page.photobooth');
  return app;
}

async function openPopup(page) {
  await tapField(page, 'camera');
  return waitFor(page, 'the camera popup up', (d) => field(d, 'CameraPopup').alpha === 1);
}

// The screen's pixel at a fraction of a field's box, in the page's own pixels.
async function pixelAt(page, d, node, fx, fy) {
  const shot = decodePng(await page.screenshot({ scale: 'css' }));
  const b = node.bounds;
  const p = toPage(page, d, b.xMin + (b.xMax - b.xMin) * fx, b.yMin + (b.yMax - b.yMin) * fy);
  return shot.pixel(Math.round(p.x), Math.round(p.y));
}

// Every pixel of a field's box on the screen, row by row.
async function pixelsOf(page, d, node) {
  const shot = decodePng(await page.screenshot({ scale: 'css' }));
  const b = node.bounds;
  const from = toPage(page, d, b.xMin, b.yMin), to = toPage(page, d, b.xMax, b.yMax);
  const out = [];
  for (let y = Math.ceil(from.y); y < Math.floor(to.y); ++y)
    for (let x = Math.ceil(from.x); x < Math.floor(to.x); ++x) out.push(shot.pixel(x, y).slice(0, 3).join());
  return out;
}

describe('the booth', () => {
  test("the camera's preview is live and the shutter puts its photo in the booth", async () => {
    const { ctx, page } = await openBooth(browser);
    try {
      let d = await openPopup(page);
      await tapNode(page, d, inside(d, 'CameraPopup', 'camera'));
      d = await waitFor(page, 'the preview', (x) => find(x, 'preview') && find(x, 'shutter'));
      // Chromium's fake camera draws a moving picture: the preview changes while it shows.
      const first = await pixelsOf(page, d, find(d, 'preview'));
      await page.waitForTimeout(1200);
      const later = await pixelsOf(page, d, find(d, 'preview'));
      const moved = first.filter((p, i) => p !== later[i]).length;
      assert.ok(moved > first.length / 100, `the preview stands still (${moved} of ${first.length} pixels changed)`);
      assert.deepEqual(await liveTracks(page), ['video']);
      await tapNode(page, d, find(d, 'shutter'));
      d = await waitFor(page, 'the photo in the booth and the popup down',
        (x) => find(x, 'Capture') && !find(x, 'modalPicker') && field(x, 'CameraPopup').alpha === 0);
      // The fake camera's picture is green.
      const [r, g, b] = await pixelAt(page, d, find(d, 'Capture'), 0.3, 0.6);
      assert.ok(g > r + 60 && g > b + 60, `not the camera's picture: ${[r, g, b]}`);
      await allTracksEnded(page, 'the camera');
    } finally {
      await ctx.close();
    }
  });

  test('a refused camera takes no photo; from then on the camera choice does nothing and the library still opens', async () => {
    const { ctx, page } = await openBooth(refusing);
    try {
      let d = await openPopup(page);
      await tapNode(page, d, inside(d, 'CameraPopup', 'camera'));
      // The picker asked, was refused, and closed as a cancel does.
      d = await waitFor(page, 'the popup down again', (x) => field(x, 'CameraPopup').alpha === 0 && !find(x, 'modalPicker'));
      assert.equal(find(d, 'Capture'), undefined);
      assert.ok(page.lines.some((l) => l.startsWith('pebblelite: no camera: NotAllowedError')));
      d = await openPopup(page);
      await tapNode(page, d, inside(d, 'CameraPopup', 'camera'));
      await page.waitForTimeout(800);
      d = await dump(page);
      assert.equal(find(d, 'modalPicker'), undefined);  // as on a device without a camera
      assert.equal(field(d, 'CameraPopup').alpha, 1);
      const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 5000 }), tapNode(page, d, inside(d, 'CameraPopup', 'library'))]);
      assert.equal(chooser.isMultiple(), false);
    } finally {
      await ctx.close();
    }
  });

  // A JPEG as a phone stores one taken held upright: the sensor's landscape picture, left half
  // red and right half blue, with an EXIF orientation of 6 (turn a quarter clockwise to show).
  async function sidewaysJpeg(page) {
    const jpeg = Buffer.from(await page.evaluate(async () => {
      const canvas = new OffscreenCanvas(320, 200);
      const c = canvas.getContext('2d');
      c.fillStyle = '#ff0000';
      c.fillRect(0, 0, 160, 200);
      c.fillStyle = '#0000ff';
      c.fillRect(160, 0, 160, 200);
      return [...new Uint8Array(await (await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.95 })).arrayBuffer())];
    }));
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112) = 6.
    const tiff = Buffer.from([0x4d, 0x4d, 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0]);
    const body = Buffer.concat([Buffer.from('Exif\0\0', 'latin1'), tiff]);
    const app1 = Buffer.concat([Buffer.from([0xff, 0xe1, (body.length + 2) >> 8, (body.length + 2) & 0xff]), body]);
    const afterApp0 = jpeg[3] === 0xe0 ? 4 + jpeg.readUInt16BE(4) : 2;
    const file = join(scratch, 'IMG_0001.jpg');
    await fs.writeFile(file, Buffer.concat([jpeg.subarray(0, afterApp0), app1, jpeg.subarray(afterApp0)]));
    return file;
  }

  async function chooseFromLibrary(page, tap, file) {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 5000 }), tap()]);
    await chooser.setFiles(file);
  }

  // The same picture as AVIF, left half red and right half blue, which the browser decodes.
  async function avif() {
    const file = join(scratch, 'IMG_0003.avif');
    execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-filter_complex', 'color=red:s=320x200[a];color=blue:s=160x200[b];[a][b]overlay=160:0',
      '-frames:v', '1', '-c:v', 'libaom-av1', '-still-picture', '1', '-pix_fmt', 'yuv420p', file]);
    return file;
  }

  // Where the red half lies as the photo is shown: upright, the JPEG's is the top (unturned it
  // would be the left, turned the wrong way the bottom); the AVIF's is the left.
  const photos = [
    { what: 'a JPEG turned by its EXIF orientation', make: sidewaysJpeg, red: [0.62, 0.22], blue: [0.38, 0.78] },
    { what: 'an AVIF, decoded by the browser', make: avif, red: [0.22, 0.62], blue: [0.78, 0.38] },
  ];
  for (const { what, make, red, blue } of photos) {
    test(`${what} picked from the library shows upright`, async () => {
      const { ctx, page } = await openBooth(browser);
      try {
        const photo = await make(page);
        let d = await openPopup(page);
        await chooseFromLibrary(page, () => tapNode(page, d, inside(d, 'CameraPopup', 'library')), photo);
        d = await waitFor(page, 'the photo in the booth', (x) => find(x, 'Capture') && !find(x, 'modalPicker'));
        const capture = find(d, 'Capture');
        const [r1, , b1] = await pixelAt(page, d, capture, ...red);
        const [r2, , b2] = await pixelAt(page, d, capture, ...blue);
        assert.ok(r1 > 180 && b1 < 90, `not red where the red half belongs: ${[r1, b1]}`);
        assert.ok(b2 > 180 && r2 < 90, `not blue where the blue half belongs: ${[r2, b2]}`);
      } finally {
        await ctx.close();
      }
    });
  }

  // Cut off after its headers; and whole, but padded past the 64 MB the desktop reads of a photo
  // (a decoder would show it: what follows its end is never looked at).
  const unreadable = [
    { what: 'a file cut short', make: async (photo) => (await fs.readFile(photo)).subarray(0, 300) },
    { what: 'a file over 64 MB', make: async (photo) => Buffer.concat([await fs.readFile(photo), Buffer.alloc(65 << 20)]) },
  ];
  for (const { what, make } of unreadable) {
    test(`${what} is marked not readable, and another can be chosen in its place`, async () => {
      const { ctx, page } = await openBooth(browser);
      try {
        const photo = await sidewaysJpeg(page);
        const bad = join(scratch, 'IMG_0002.jpg');
        await fs.writeFile(bad, await make(photo));
        let d = await openPopup(page);
        await chooseFromLibrary(page, () => tapNode(page, d, inside(d, 'CameraPopup', 'library')), bad);
        d = await waitFor(page, 'the file marked not readable', (x) => find(x, 'unreadable'));
        assert.ok(find(d, 'modalPicker'));
        assert.equal(find(d, 'Capture'), undefined);
        assert.ok([...nodes(find(d, 'unreadable'))].some((n) => n.text === 'not readable'));
        // The mark is where the chooser opens again.
        await chooseFromLibrary(page, () => tapNode(page, d, find(d, 'chooser')), photo);
        await waitFor(page, 'the photo in the booth', (x) => find(x, 'Capture') && !find(x, 'modalPicker'));
      } finally {
        await ctx.close();
        await fs.rm(join(scratch, 'IMG_0002.jpg'), { force: true });
      }
    });
  }
});

async function openRecordPanel(on) {
  const app = await watchedTablet(on);
  await tapField(app.page, 'book_icon');
  await waitForScene(app.page, 'content.page.book');
  await tapField(app.page, 'Recording');
  await waitFor(app.page, 'the record panel', (d) => field(d, 'recordgroup').isVisible);
  return app;
}

// The bar comes back up as the panel closes: its icons are tapped once it stands still.
async function closeRecordPanel(page) {
  await tapField(page, 'close');
  let before = null;
  await waitFor(page, 'the record panel closed and the bar up', (d) => {
    const now = JSON.stringify(field(d, 'Recording').bounds);
    const still = !field(d, 'recordgroup').isVisible && now === before;
    before = now;
    return still;
  });
}

// The recording as the app wrote it into the page's files.
const recordingFile = (page) => page.evaluate(() => {
  try {
    const b = Module.FS.readFile('/tmp/pebblelite/page1.aif');
    let sum = 0, n = 0;
    for (let i = 54; i + 1 < b.length; i += 2, ++n) { const v = ((b[i] << 8) | b[i + 1]) << 16 >> 16; sum += v * v; }
    return { form: String.fromCharCode(...b.slice(0, 4), ...b.slice(8, 12)), bytes: b.length, rms: Math.sqrt(sum / Math.max(n, 1)) };
  } catch (error) {
    return null;
  }
});

describe('recording the reading', () => {
  test('a reading recorded from the microphone is kept in the recording file and plays back with its highlighting', async () => {
    const { ctx, page } = await openRecordPanel(browser);
    try {
      let d = await dump(page);
      assert.equal(field(d, 'no_microphone').alpha, 0);
      await tapField(page, 'record');
      await waitFor(page, 'recording', (x) => field(x, 'record_status').alpha === 1 && page.lines.includes('Recording'));
      await page.waitForTimeout(4500);
      assert.deepEqual(await liveTracks(page), ['audio']);  // the take's own; the panel's question let go of its answer
      await tapField(page, 'record_stop');
      await waitFor(page, 'stopped', (x) => field(x, 'record_status').alpha === 0);
      await allTracksEnded(page, 'the microphone');
      const file = await recordingFile(page);
      assert.equal(file?.form, 'FORMAIFF');
      assert.ok(file.bytes > 100000, `only ${file.bytes} bytes recorded`);
      assert.ok(file.rms > 300, `the recording is silent (rms ${file.rms})`);  // the reading, not silence
      await closeRecordPanel(page);
      await tapField(page, 'MyVoice');
      await waitFor(page, 'the own voice chosen', (x) => field(x, 'MyVoiceTick').alpha === 1);
      await tapField(page, 'playpause');
      const ownVoice = (x) => narration(x)?.playing && narration(x).file === '/tmp/pebblelite/page1.aif' && litWords(x).length > 0;
      const first = await waitFor(page, 'the recording playing with a word lit', ownVoice);
      await waitFor(page, 'other words lit further into the recording', (x) => ownVoice(x) &&
        narration(x).positionMs > narration(first).positionMs && litWords(x).join() !== litWords(first).join());
    } finally {
      await ctx.close();
    }
  });

  test('a refused microphone records nothing and the panel shows the no-microphone picture', async () => {
    const { ctx, page } = await openRecordPanel(refusing);
    try {
      await tapField(page, 'record');
      const refused = await waitFor(page, 'the no-microphone picture', (d) => field(d, 'no_microphone').alpha === 1);
      assert.equal(field(refused, 'record_off').alpha, 1);
      assert.equal(field(refused, 'record_status').alpha, 0);
      assert.equal(await recordingFile(page), null);
      assert.ok(page.lines.some((l) => l.startsWith('pebblelite: no microphone: NotAllowedError')));
      // Opened again, the panel says so at once.
      await closeRecordPanel(page);
      await tapField(page, 'Recording');
      const again = await waitFor(page, 'the panel again', (d) => field(d, 'recordgroup').isVisible);
      assert.equal(field(again, 'no_microphone').alpha, 1);
    } finally {
      await ctx.close();
    }
  });
});
