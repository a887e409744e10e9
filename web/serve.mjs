// Serves the built site on 127.0.0.1 with the headers it needs: the page is cross-origin
// isolated (its worker threads share memory), and text is sent compressed where the browser
// asks for it. Usage: node serve.mjs SITE_DIR [PORT]   (PORT 0: any free port)
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';
import { createGzip } from 'node:zlib';

const root = normalize(process.argv[2] ?? 'build-web/site');
const port = Number(process.argv[3] ?? 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.mp3': 'audio/mpeg', '.m4v': 'video/mp4',
  '.mp4': 'video/mp4', '.ttf': 'font/ttf', '.data': 'application/octet-stream', '.txt': 'text/plain',
};
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.webmanifest', '.svg', '.txt', '.data']);

createServer(async (req, res) => {
  const url = new URL(req.url, 'http://localhost');
  let path = decodeURIComponent(url.pathname);
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(root, path));
  // A path that climbs out of the site is refused before the disk is touched.
  if (file !== root && !file.startsWith(root + sep)) { res.writeHead(403).end(); return; }
  let stat;
  try { stat = await fs.stat(file); } catch { stat = null; }
  if (!stat || !stat.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n'); return; }
  const ext = extname(file);
  const headers = {
    'Content-Type': types[ext] ?? 'application/octet-stream',
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
    'Cache-Control': 'no-cache',
  };
  const gzip = compressible.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] ?? '');
  // Byte ranges for what is sent as it is: a video player seeks with them, and Safari plays
  // nothing without them.
  const range = gzip ? null : /^bytes=(\d*)-(\d*)$/.exec(req.headers.range ?? '');
  let start = 0, end = stat.size - 1, status = 200;
  if (range && (range[1] || range[2])) {
    if (range[1]) { start = Number(range[1]); if (range[2]) end = Math.min(end, Number(range[2])); }
    else start = Math.max(0, stat.size - Number(range[2]));
    if (start > end) { res.writeHead(416, { 'Content-Range': `bytes */${stat.size}` }).end(); return; }
    status = 206;
    headers['Content-Range'] = `bytes ${start}-${end}/${stat.size}`;
  }
  if (!gzip) headers['Accept-Ranges'] = 'bytes';
  if (gzip) headers['Content-Encoding'] = 'gzip';
  else headers['Content-Length'] = end - start + 1;
  res.writeHead(status, headers);
  if (req.method === 'HEAD') { res.end(); return; }
  const body = createReadStream(file, gzip || !stat.size ? {} : { start, end });
  (gzip ? body.pipe(createGzip()) : body).pipe(res);
}).listen(port, '127.0.0.1', function () {
  console.log(`pebblelite site: http://127.0.0.1:${this.address().port}/`);
});
