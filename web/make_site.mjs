// Assembles the static site: the page, the compiled app, and the content split into packs, one
// per content folder and picture density, so a screen fetches only what it shows.
// Usage: node make_site.mjs APP_BUILD_DIR CONTENT_DIR SITE_DIR
import { promises as fs } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const [appDir, contentDir, siteDir] = process.argv.slice(2);
if (!siteDir) { console.error('usage: node make_site.mjs APP_BUILD_DIR CONTENT_DIR SITE_DIR'); process.exit(2); }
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

const packs = {};
for (const path of (await filesUnder(contentDir)).sort()) {
  const file = relative(contentDir, path);
  (packs[packOf(file)] ??= []).push(file);
  await fs.mkdir(dirname(join(siteDir, 'content', file)), { recursive: true });
  await fs.copyFile(path, join(siteDir, 'content', file));
}
// What the menu needs before its first frame: the font, the sounds every screen shares, its pictures.
const start = ['fonts', 'audio', 'image/menu', 'image/common'].filter((f) => Object.keys(packs).some((p) => p === f || p.startsWith(`${f}@`)));
await fs.writeFile(join(siteDir, 'packs.json'), JSON.stringify({ start, packs }, null, 1));
console.log(`site: ${Object.keys(packs).length} packs in ${siteDir}`);
