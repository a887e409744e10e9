// Assembles the static site: the page, the compiled app, and the content split into packs, one
// per content folder and picture density and one per page of narration, so a screen fetches only
// what it shows. A pack is one file (its files one after the other; packs.json says where each
// starts), so a screen costs one request, not one per picture. Every file that compression makes at
// least a tenth smaller is also written compressed beside it, with brotli (FILE.br) and with gzip
// (FILE.gz), for a host to send as they are to a browser that takes them.
// Usage: node make_site.mjs APP_BUILD_DIR CONTENT_DIR ICON_DIR SITE_DIR [VIDEO_DIR]
// (ICON_DIR: the hicolor folder the icon painter drew into; VIDEO_DIR: the clips, served from
// the site's videos/ as the desktop's local video server serves them)
import { createHash } from 'node:crypto';
import { promises as fs } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [appDir, contentDir, iconDir, siteDir, videoDir] = process.argv.slice(2);
if (!siteDir) { console.error('usage: node make_site.mjs APP_BUILD_DIR CONTENT_DIR ICON_DIR SITE_DIR [VIDEO_DIR]'); process.exit(2); }
const here = dirname(fileURLToPath(import.meta.url));

async function filesUnder(dir) {
  const out = [];
  for (const entry of await fs.readdir(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) out.push(...await filesUnder(path));
    else if (entry.isFile()) out.push(path);
  }
  return out;
}

// A picture's pack carries its density; each page's narration is a pack of its own.
function packOf(file) {
  const folder = dirname(file);
  if (file.startsWith('image/')) return `${folder}@${/@2x\.[a-z]+$/.test(file) ? '2x' : '1x'}`;
  const page = /^audio\/(page\d+)\.mp3$/.exec(file);
  return page ? `audio/${page[1]}` : folder;
}

await fs.rm(siteDir, { recursive: true, force: true });
await fs.mkdir(siteDir, { recursive: true });
for (const file of await fs.readdir(join(here, 'site'))) await fs.copyFile(join(here, 'site', file), join(siteDir, file));
for (const file of ['pebblelite.js', 'pebblelite.wasm', 'pebblelite.worker.js'])
  await fs.copyFile(join(appDir, file), join(siteDir, file));

const members = {};
for (const path of (await filesUnder(contentDir)).sort()) {
  const file = relative(contentDir, path);
  (members[packOf(file)] ??= []).push(file);
}
// The clips are fetched by the player as it plays them, never packed or kept offline.
if (videoDir && await fs.stat(videoDir).catch(() => null)) await fs.cp(videoDir, join(siteDir, 'videos'), { recursive: true });
const packs = {};
for (const [name, files] of Object.entries(members)) {
  const bodies = await Promise.all(files.map((f) => fs.readFile(join(contentDir, f))));
  const url = `content/${name}.pack`;
  await fs.mkdir(dirname(join(siteDir, url)), { recursive: true });
  await fs.writeFile(join(siteDir, url), Buffer.concat(bodies));
  packs[name] = { url, folder: dirname(files[0]), files: files.map((f, i) => [f, bodies[i].length]) };
}
// What the menu's first frame needs: its pictures. Right after it: the font (only the book and
// the leave question write), the tune and the puzzle's sounds (no sound plays before a touch).
const start = ['image/menu'];
const soon = ['fonts', 'audio'];
await fs.writeFile(join(siteDir, 'packs.json'), JSON.stringify({ start, soon, packs }));

// Icons at the sizes browsers ask for, from the desktop's.
const appId = 'org.pebblelite.pebblelite';
const icons = [];
await fs.mkdir(join(siteDir, 'icons'), { recursive: true });
for (const size of [192, 512]) {
  const from = join(iconDir, `${size}x${size}`, 'apps', `${appId}.png`);
  await fs.copyFile(from, join(siteDir, 'icons', `icon-${size}.png`));
  icons.push({ src: `icons/icon-${size}.png`, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' });
}
await fs.writeFile(join(siteDir, 'manifest.webmanifest'), JSON.stringify({
  name: 'pebblelite', short_name: 'pebblelite', description: 'A read-along story book with colouring, puzzles and a sticker booth',
  start_url: './', scope: './', display: 'fullscreen', orientation: 'landscape',
  background_color: '#7cc4e8', theme_color: '#7cc4e8', icons,
}, null, 1));

// The service worker's version is a hash of every file it serves: any change publishes anew.
const siteFiles = (await filesUnder(siteDir)).map((f) => relative(siteDir, f)).filter((f) => f !== 'sw.js').sort();
const hash = createHash('sha256');
for (const file of siteFiles) hash.update(file).update(await fs.readFile(join(siteDir, file)));
const shell = ['./', 'index.html', 'storage.js', 'boot.js', 'pebblelite.js', 'pebblelite.wasm', 'pebblelite.worker.js', 'packs.json',
  'manifest.webmanifest', ...icons.map((i) => i.src)];
const worker = (await fs.readFile(join(here, 'site', 'sw.js'), 'utf8'))
  .replace('@VERSION@', hash.digest('hex').slice(0, 16)).replace('@SHELL@', JSON.stringify(shell));
await fs.writeFile(join(siteDir, 'sw.js'), worker);

for (const file of await filesUnder(siteDir)) {
  const body = await fs.readFile(file);
  const gzipped = gzipSync(body, { level: 9 });
  if (gzipped.length > 0.9 * body.length) continue;
  await fs.writeFile(`${file}.gz`, gzipped);
  await fs.writeFile(`${file}.br`, brotliCompressSync(body, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length },
  }));
}
console.log(`site: ${Object.keys(packs).length} content packs in ${siteDir}`);
