// Starts the app in the page: the device from the page's size, the settings folder kept in the
// browser's storage, the content a screen needs fetched before it is shown, and sound started by
// the first touch, click or key.
'use strict';
(() => {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const density = window.devicePixelRatio > 1.5 ? '2x' : '1x';
  // packs.json: which files each pack holds. Fetched at once, and the menu's packs with it, while
  // the app itself is still on its way; they are written into /content once the app has a
  // filesystem.
  let site = null;
  const siteReady = fetch('packs.json').then((response) => response.json()).then((s) => { site = s; return s; });
  let runtimeStarted, appRunning;
  const runtimeReady = new Promise((resolve) => { runtimeStarted = resolve; });
  const appStarted = new Promise((resolve) => { appRunning = resolve; });
  const packsReady = new Map();  // pack name -> promise of its files written into /content
  const arrived = new Set();     // the packs written

  // The device as the desktop's --model and --screen describe one, from the page: the
  // browser's pixels of a landscape page, and the model class a tablet or phone reports.
  function deviceArguments() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(Math.max(innerWidth, innerHeight) * ratio);
    const h = Math.round(Math.min(innerWidth, innerHeight) * ratio);
    const ua = navigator.userAgent;
    const model = /iPad/.test(ua) ? 'iPad' : /iPhone/.test(ua) ? 'iPhone' : 'web';
    const args = ['--model', params.get('model') || model, '--platform', 'web'];
    args.push('--screen', params.get('screen') || `${w}x${h}`, '--window', `${w}x${h}`);
    return args;
  }

  async function fetchPack(name) {
    const { url, files } = (await siteReady).packs[name];
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    const bytes = new Uint8Array(await response.arrayBuffer());
    await runtimeReady;
    let at = 0;
    for (const [file, length] of files) {
      const path = `/content/${file}`;
      Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      Module.FS.writeFile(path, bytes.subarray(at, at + length));
      at += length;
    }
    arrived.add(name);
  }

  // Fetched once; later asks share the first. One that failed (the network gone) is fetched
  // anew when asked again.
  function pack(name) {
    if (!packsReady.has(name)) {
      const fetching = fetchPack(name);
      packsReady.set(name, fetching);
      fetching.catch(() => packsReady.delete(name));
    }
    return packsReady.get(name);
  }

  // The packs of one content folder and the folders inside it (a page's narration, "audio/page3",
  // is a pack of its own and not one of the "audio" folder's), at this page's density.
  function packsOf(folder) {
    return Object.entries(site.packs).filter(([p, { folder: holds }]) => {
      const [base, packDensity] = p.split('@');
      return (base === folder || holds.startsWith(`${folder}/`)) && (!packDensity || packDensity === density);
    }).map(([p]) => p);
  }
  const startPacks = siteReady.then((s) => Promise.all(s.start.flatMap(packsOf).map(pack)));

  // Called by the app before it shows a screen, or reads a page: resolves when the folders are in.
  // The pebble bounces only for a wait long enough to see. While a page of narration is read,
  // the next page's comes behind it, so turning the page seldom waits.
  let waits = 0;
  window.pebbleEnsureFolders = async (folders) => {
    const names = folders.flatMap(packsOf);
    const sign = names.some((p) => !arrived.has(p)) ? setTimeout(() => loading.classList.add('shown'), 150) : null;
    ++waits;
    try {
      await Promise.all(names.map(pack));
    } finally {
      clearTimeout(sign);
      if (--waits === 0) loading.classList.remove('shown');
    }
    for (const f of folders) {
      const page = /^audio\/page(\d+)$/.exec(f);
      const next = page && `audio/page${Number(page[1]) + 1}`;
      if (next && site.packs[next]) pack(next).catch(() => {});
    }
  };

  // A browser starts sound only after a gesture, and a touch's start does not count as one.
  const resumeAudio = () => {
    for (const ctx of [Module.SDL2?.audioContext, Module.audioContext]) if (ctx && ctx.state !== 'running') ctx.resume();
  };
  for (const type of ['touchend', 'pointerup', 'keydown']) addEventListener(type, resumeAudio, { capture: true });

  // Full screen from the first tap, where the browser lets a page ask (a home-screen app opens full
  // screen already; an iPhone's browser has no such request).
  addEventListener('pointerup', () => {
    if (document.fullscreenEnabled && !document.fullscreenElement && !matchMedia('(display-mode: fullscreen)').matches)
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  }, { capture: true, once: true });

  // The app ended (its leave question held to the end, or a script's exit) and started storing its
  // settings. A page cannot close itself: once they are stored, the tab goes back to where it came
  // from; opened on its own (a home-screen app, a new tab) it has nowhere to go, and the app starts
  // again at its menu.
  window.pebbleEnded = async () => {
    while (Module.storesPending) await new Promise((resolve) => addEventListener('pebble-stored', resolve, { once: true }));
    if (history.length > 1) history.back();
    setTimeout(() => location.reload(), history.length > 1 ? 1000 : 0);
  };

  // Kept for offline use, and the isolation headers for hosts that do not send them. Registered
  // once the first frame is up, so that its keeping of the app's files does not slow the first
  // visit; on a host without the headers at once, and the page then loads once more under it.
  async function serviceWorker() {
    if (!('serviceWorker' in navigator)) return;
    try {
      await navigator.serviceWorker.register('sw.js');
      // A worker that takes the page over (the first, or a new version's) has not seen what the
      // page fetched before.
      navigator.serviceWorker.addEventListener('controllerchange', () => navigator.serviceWorker.controller?.postMessage(
        { keep: [...packsReady.keys()].map((p) => site.packs[p].url) }));
      if (!crossOriginIsolated && !navigator.serviceWorker.controller && !sessionStorage.getItem('pebble-reloaded')) {
        sessionStorage.setItem('pebble-reloaded', '1');
        await navigator.serviceWorker.ready;
        location.reload();
      }
    } catch (error) {
      console.warn(`pebblelite: works online only here (${error.message})`);
    }
  }
  function afterFirstFrame(then) {
    const look = () => (Module._pebble_frames_drawn() ? then() : requestAnimationFrame(look));
    appStarted.then(() => requestAnimationFrame(look));
  }

  // One tab keeps the settings, as one desktop run does; another reads them and keeps nothing.
  function settingsOwner() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('pebblelite-settings', { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;  // held while the tab lives
      });
    });
  }

  // For a page that drives the app: the scene's dump as the desktop writes it, and the screen.
  window.pebbleDump = () => Module._pebble_dump_now() ? JSON.parse(new TextDecoder().decode(Module.FS.readFile('/tmp/page-dump.json'))) : null;
  window.pebbleScreenshot = () => Module._pebble_screenshot_now() ? Module.FS.readFile('/tmp/page-screenshot.png') : null;

  window.Module = {
    canvas,
    noInitialRun: true,
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    locateFile: (file) => file,
    // The settings kept from before, in place before the app reads them.
    preRun: [() => {
      Module.FS.mkdirTree('/documents');
      Module.addRunDependency('documents');
      pebbleStorage.load('/documents').catch((error) => {
        Module.keepsNothing = true;
        console.warn(`pebblelite: this browser keeps no storage for the app (${error?.message ?? error}); nothing will be saved`);
      }).finally(() => Module.removeRunDependency('documents'));
    }],
    onRuntimeInitialized: async () => {
      runtimeStarted();
      await startPacks;
      const args = ['--content', '/content', '--documents', '/documents', '--temp', '/tmp/pebblelite',
                    '--pictures', '/pictures', ...deviceArguments(),
                    // The clips come with the site; ?video-server= names another (sending CORS headers).
                    '--video-server', params.get('video-server') || new URL('videos/', location.href).href];
      if (params.get('events')) {
        const script = await (await fetch(params.get('events'))).text();
        Module.FS.writeFile('/events.txt', script);
        args.push('--events', '/events.txt');
      }
      Module.callMain(args);
      appRunning();
    },
  };
  // The first frame and the menu ready (with its tune and the font in) as marks on the page's
  // timeline, for whoever measures it.
  afterFirstFrame(() => {
    performance.mark('pebble-first-frame');
    Promise.all(site.soon.flatMap(packsOf).map(pack)).then(() => performance.mark('pebble-menu-ready'), () => {});
  });
  if (crossOriginIsolated) afterFirstFrame(serviceWorker);
  else serviceWorker();
  // The app's script, fetched once: its worker threads load it from the same copy rather than
  // each asking the network for it (a round trip apiece on a slow line).
  const appScript = fetch('pebblelite.js').then((response) => {
    if (!response.ok) throw new Error(`pebblelite.js: ${response.status}`);
    return response.blob();
  });
  Promise.all([settingsOwner(), appScript]).then(([owner, script]) => {
    if (!owner) {
      Module.keepsNothing = true;
      console.warn('pebblelite: another tab of pebblelite keeps the settings; this one will not save them');
    }
    Module.mainScriptUrlOrBlob = script;
    const element = document.createElement('script');
    element.src = URL.createObjectURL(script);
    document.body.appendChild(element);
  });
})();
