// Serves the built site on 127.0.0.1 with the headers it needs: the page is cross-origin
// isolated (its worker threads share memory), a file the site assembler also wrote compressed
// (FILE.br, FILE.gz) is sent so where the browser takes that, and every file carries a validator so a
// browser (or the service worker) asking again gets "not modified" for what it has.
// Usage: node serve.mjs SITE_DIR [PORT]   (PORT 0: any free port)
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';

const root = normalize(process.argv[2] ?? 'build-web/site');
const port = Number(process.argv[3] ?? 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.mp3': 'audio/mpeg', '.m4v': 'video/mp4',
  '.mp4': 'video/mp4', '.ttf': 'font/ttf', '.txt': 'text/plain',
};

async function fileStat(file) {
  try {
    const stat = await fs.stat(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

createServer(async (req, res) => {
  const url = new URL(req.url, 'http://localhost');
  let path = decodeURIComponent(url.pathname);
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(root, path));
  // A path that climbs out of the site is refused before the disk is touched.
  if (file !== root && !file.startsWith(root + sep)) { res.writeHead(403).end(); return; }
  const stat = await fileStat(file);
  if (!stat) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n'); return; }
  const accepted = req.headers['accept-encoding'] ?? '';
  let encoding = null, sent = stat;
  for (const [name, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    const packed = new RegExp(`\\b${name}\\b`).test(accepted) ? await fileStat(file + ext) : null;
    if (packed) { encoding = { name, ext }; sent = packed; break; }
  }
  const tag = `"${stat.size.toString(36)}-${stat.mtimeMs.toString(36)}${encoding ? `-${encoding.name}` : ''}"`;
  const headers = {
    'Content-Type': types[extname(file)] ?? 'application/octet-stream',
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
    'Cache-Control': 'no-cache',
    ETag: tag,
    Vary: 'Accept-Encoding',
  };
  if (req.headers['if-none-match'] === tag) { res.writeHead(304, headers).end(); return; }
  // Byte ranges for what is sent as it is: a video player seeks with them, and Safari plays
  // nothing without them.
  const range = encoding ? null : /^bytes=(\d*)-(\d*)$/.exec(req.headers.range ?? '');
  let start = 0, end = sent.size - 1, status = 200;
  if (range && (range[1] || range[2])) {
    if (range[1]) { start = Number(range[1]); if (range[2]) end = Math.min(end, Number(range[2])); }
    else start = Math.max(0, sent.size - Number(range[2]));
    if (start > end) { res.writeHead(416, { 'Content-Range': `bytes */${sent.size}` }).end(); return; }
    status = 206;
    headers['Content-Range'] = `bytes ${start}-${end}/${sent.size}`;
  }
  if (!encoding) headers['Accept-Ranges'] = 'bytes';
  if (encoding) headers['Content-Encoding'] = encoding.name;
  headers['Content-Length'] = end - start + 1;
  res.writeHead(status, headers);
  if (req.method === 'HEAD') { res.end(); return; }
  createReadStream(encoding ? file + encoding.ext : file, encoding || !sent.size ? {} : { start, end }).pipe(res);
}).listen(port, '127.0.0.1', function () {
  console.log(`pebblelite site: http://127.0.0.1:${this.address().port}/`);
});
