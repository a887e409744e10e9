// Starts the app in the page: the device from the page's size, the settings folder kept in the
// browser's storage, the content a screen needs fetched before it is shown, and sound started by
// the first touch, click or key.
'use strict';
(() => {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const density = window.devicePixelRatio > 1.5 ? '2x' : '1x';
  const packsReady = new Map();  // pack name -> promise of its files written into /content
  let site = null;               // packs.json: which files each pack holds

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
    const files = site.packs[name];
    if (!files) return;
    await Promise.all(files.map(async (file) => {
      const response = await fetch(`content/${file}`);
      if (!response.ok) throw new Error(`content/${file}: ${response.status}`);
      const bytes = new Uint8Array(await response.arrayBuffer());
      const path = `/content/${file}`;
      Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      Module.FS.writeFile(path, bytes);
    }));
  }

  // Fetched once; later asks share the first.
  function pack(name) {
    if (!packsReady.has(name)) packsReady.set(name, fetchPack(name));
    return packsReady.get(name);
  }

  // The packs of one content folder and the folders inside it, at this page's density.
  function folderPacks(folder) {
    return Object.keys(site.packs).filter((p) => {
      const [base, packDensity] = p.split('@');
      return (base === folder || base.startsWith(`${folder}/`)) && (!packDensity || packDensity === density);
    });
  }

  // Called by the app before it shows a screen: resolves when the screen's folders are in.
  window.pebbleEnsureFolders = async (folders) => {
    const names = folders.flatMap(folderPacks).filter((p) => !packsReady.has(p));
    if (names.length) loading.classList.add('shown');
    try { await Promise.all(folders.flatMap(folderPacks).map(pack)); } finally { loading.classList.remove('shown'); }
  };

  // A browser starts sound only after a gesture, and a touch's start does not count as one.
  const resumeAudio = () => {
    for (const ctx of [Module.SDL2?.audioContext, Module.audioContext]) if (ctx && ctx.state !== 'running') ctx.resume();
  };
  for (const type of ['touchend', 'pointerup', 'keydown']) addEventListener(type, resumeAudio, { capture: true });

  // Kept for offline use, and the isolation headers for hosts that do not send them: the first
  // visit without them loads once more under the service worker.
  async function serviceWorker() {
    if (!('serviceWorker' in navigator)) return;
    try {
      await navigator.serviceWorker.register('sw.js');
      if (!crossOriginIsolated && !navigator.serviceWorker.controller && !sessionStorage.getItem('pebble-reloaded')) {
        sessionStorage.setItem('pebble-reloaded', '1');
        await navigator.serviceWorker.ready;
        location.reload();
      }
    } catch (error) {
      console.warn(`pebblelite: works online only here (${error.message})`);
    }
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
    preRun: [() => {
      const FS = Module.FS;
      FS.mkdirTree('/documents');
      FS.mount(FS.filesystems.IDBFS, {}, '/documents');
      Module.addRunDependency('documents');
      FS.syncfs(true, (error) => {
        if (error) {
          Module.keepsNothing = true;
          console.warn('pebblelite: this browser keeps no storage for the app; nothing will be saved');
        }
        Module.removeRunDependency('documents');
      });
    }],
    onRuntimeInitialized: async () => {
      site = await (await fetch('packs.json')).json();
      await Promise.all(site.start.flatMap(folderPacks).map(pack));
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
    },
  };
  serviceWorker();
  settingsOwner().then((owner) => {
    if (!owner) {
      Module.keepsNothing = true;
      console.warn('pebblelite: another tab of pebblelite keeps the settings; this one will not save them');
    }
    const script = document.createElement('script');
    script.src = 'pebblelite.js';
    document.body.appendChild(script);
  });
})();
