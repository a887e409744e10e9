// The page's video player: a <video> element with the browser's own controls over the whole
// canvas, and a close button. It calls _pebble_page_video_ended(clip) once per clip: played to
// its end, closed by the child (the button, Escape, q), failed to load or decode, or sent nothing
// for the network timeout. The clips come from the site itself or a server sending CORS headers
// (the page is cross-origin isolated, so nothing else may be loaded into it).
mergeInto(LibraryManager.library, {
  $PebbleVideo: {
    shown: null,              // { clip, box, video, url, timer, heldByHide }
    keysDown: null,           // keys pressed over the player (a Set): their release is the player's too
    listening: false,

    // Keys go to the player while it shows, never to the app beneath: the player's own keys
    // are mpv's, so a desktop's habits carry over.
    key: function(event) {
      const shown = PebbleVideo.shown;
      if (event.type === 'keyup') {
        if (!(PebbleVideo.keysDown && PebbleVideo.keysDown.delete(event.code)) && !shown) return;
      } else if (!shown) {
        return;
      } else {
        PebbleVideo.keysDown.add(event.code);
      }
      event.stopImmediatePropagation();
      event.preventDefault();
      if (event.type !== 'keydown' || event.repeat) return;
      const video = shown.video;
      const seek = (s) => { video.currentTime = Math.max(0, Math.min(video.duration || 0, video.currentTime + s)); };
      switch (event.key) {
        case 'Escape': case 'q': case 'Q': case 'BrowserBack': PebbleVideo.end(shown.clip); break;
        case ' ': case 'p': case 'k': if (video.paused) video.play().catch(() => {}); else video.pause(); break;
        case 'ArrowLeft': seek(-5); break;
        case 'ArrowRight': seek(5); break;
        case 'ArrowDown': seek(-60); break;
        case 'ArrowUp': seek(60); break;
        case 'm': video.muted = !video.muted; break;
        default: break;
      }
    },

    // A hidden tab is a suspended app: nobody watches, so the clip waits.
    visibility: function() {
      const shown = PebbleVideo.shown;
      if (!shown) return;
      if (document.hidden && !shown.video.paused) {
        shown.heldByHide = true;
        shown.video.pause();
      } else if (!document.hidden && shown.heldByHide) {
        shown.heldByHide = false;
        shown.video.play().catch(() => {});
      }
    },

    listen: function() {
      if (PebbleVideo.listening) return;
      PebbleVideo.listening = true;
      PebbleVideo.keysDown = new Set();
      for (const type of ['keydown', 'keyup', 'keypress']) addEventListener(type, PebbleVideo.key, { capture: true });
      document.addEventListener('visibilitychange', PebbleVideo.visibility);
    },

    closeButton: function(onClose) {
      const button = document.createElement('button');
      button.setAttribute('aria-label', 'close');
      button.style.cssText = 'position:absolute;top:3vmin;right:3vmin;width:13vmin;height:13vmin;border-radius:50%;' +
        'border:0.8vmin solid #2d3640;background:#fff;padding:0;cursor:pointer;z-index:1;touch-action:manipulation';
      button.innerHTML = '<svg viewBox="0 0 100 100" width="100%" height="100%" aria-hidden="true">' +
        '<path d="M30 30L70 70M70 30L30 70" stroke="#e8553d" stroke-width="14" stroke-linecap="round"/></svg>';
      button.addEventListener('click', (event) => { event.stopPropagation(); onClose(); });
      return button;
    },

    open: function(clip, url, timeoutS) {
      PebbleVideo.listen();
      PebbleVideo.remove();
      const box = document.createElement('div');
      box.id = 'pebble-video';
      box.style.cssText = 'position:fixed;inset:0;background:#000;z-index:20;touch-action:manipulation;user-select:none';
      const video = document.createElement('video');
      video.crossOrigin = 'anonymous';
      video.controls = true;
      video.playsInline = true;
      video.preload = 'auto';
      video.setAttribute('controlslist', 'nodownload noremoteplayback');
      video.disablePictureInPicture = true;
      video.style.cssText = 'width:100%;height:100%;object-fit:contain;display:block';
      const shown = { clip, box, video, url, timer: 0, heldByHide: false };
      const fail = (why) => {
        if (PebbleVideo.shown !== shown) return;
        console.warn(`pebblelite: video ${url}: ${why}`);
        PebbleVideo.end(clip);
      };
      video.addEventListener('ended', () => PebbleVideo.end(clip));
      video.addEventListener('error', () => {
        const e = video.error;
        const kinds = { 1: 'loading was aborted', 2: 'a network error', 3: 'the clip could not be decoded', 4: 'the clip could not be loaded' };
        fail(e ? `${kinds[e.code] ?? 'an error'}${e.message ? ` (${e.message})` : ''}` : 'an error');
      });
      // A server that stops sending ends the clip as mpv's network timeout does. Waiting for
      // data counts while the clip plays, and before anything of it has arrived even when the
      // browser would not start it without a tap; a clip the child paused waits as long as they like.
      let lastSign = performance.now();
      const sign = () => { lastSign = performance.now(); };
      for (const type of ['progress', 'loadedmetadata', 'loadeddata', 'canplay', 'playing', 'timeupdate', 'seeking', 'pause'])
        video.addEventListener(type, sign);
      shown.timer = setInterval(() => {
        const waiting = video.readyState < 3 && (!video.paused || video.readyState < 1);
        if (!waiting || shown.heldByHide) sign();
        else if (performance.now() - lastSign > timeoutS * 1000) fail(`nothing arrived for ${timeoutS} s`);
      }, 250);
      box.appendChild(video);
      box.appendChild(PebbleVideo.closeButton(() => PebbleVideo.end(clip)));
      document.body.appendChild(box);
      PebbleVideo.shown = shown;
      video.src = url;
      // A browser may want a tap on the player before it plays sound: the clip then waits with
      // its play button showing, which is the controls' own way of asking.
      video.play().catch(() => {});
    },

    remove: function() {
      const shown = PebbleVideo.shown;
      if (!shown) return;
      PebbleVideo.shown = null;
      clearInterval(shown.timer);
      shown.video.pause();
      shown.video.removeAttribute('src');
      shown.video.load();  // lets go of the connection
      shown.box.remove();
    },

    end: function(clip) {
      if (!PebbleVideo.shown || PebbleVideo.shown.clip !== clip) return;
      PebbleVideo.remove();
      _pebble_page_video_ended(clip);
    },
  },

  pebble_page_video_open__deps: ['$PebbleVideo'],
  pebble_page_video_open: function(clip, url, timeoutS) {
    PebbleVideo.open(clip, UTF8ToString(url), timeoutS);
  },

  pebble_page_video_close__deps: ['$PebbleVideo'],
  pebble_page_video_close: function() {
    PebbleVideo.remove();
  },
});
