// Keeps the app usable with the network gone: every file the page fetches is kept once fetched,
// the app itself is kept on install, and a new version (a new VERSION, written by the site
// assembler from the files' hashes) replaces the old one whole. Responses carry the isolation
// headers the app's threads need, so a host that does not send them still serves it.
const VERSION = '@VERSION@';
const SHELL = @SHELL@;
const CACHE = `pebblelite-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page's files fetched before this worker took the page over (the menu's, on the first
// visit), asked of the browser's own cache, which has them.
self.addEventListener('message', (event) => {
  if (Array.isArray(event.data?.keep)) event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(event.data.keep)));
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  // A video player asks for byte ranges, which a cache cannot keep: the clips go by the network.
  if (event.request.headers.has('range')) return;
  // The address's options (?events=...) do not make another page.
  const key = url.pathname.endsWith('/') ? new Request(url.origin + url.pathname) : event.request;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(key, { ignoreSearch: true });
    if (kept) return isolated(kept);
    const response = await fetch(event.request);
    if (response.ok && !url.searchParams.has('nocache')) await cache.put(key, response.clone());
    return isolated(response);
  })());
});
