// The page's camera: getUserMedia's video, the front camera where there is a choice, drawn frame
// by frame into RGBA bytes for the app's picker. What the browser said about the camera is kept
// for the page's life: no camera, or one refused, and the booth's camera choice does nothing.
mergeInto(LibraryManager.library, {
  $PebbleCamera__postset: 'PebbleCamera.probe();',
  $PebbleCamera: {
    state: 'unknown',  // 'none' (no camera), 'refused', or what the browser has not said
    streams: null,     // stream number -> { media, video, timer, closed }

    // What the browser says without asking the child: whether a camera is there, and whether it
    // was refused for this site before.
    probe: function() {
      if (typeof document === 'undefined') return;  // a worker thread's copy of the page's code
      const devices = typeof navigator !== 'undefined' && navigator.mediaDevices;
      if (!devices || !devices.getUserMedia) { PebbleCamera.state = 'none'; return; }
      // A browser that lists nothing at all may only be keeping its devices to itself.
      const look = () => devices.enumerateDevices().then((all) => {
        if (all.length > 0 && !all.some((d) => d.kind === 'videoinput')) PebbleCamera.state = 'none';
        else if (PebbleCamera.state === 'none') PebbleCamera.state = 'unknown';
      }, () => {});
      look();
      if (devices.addEventListener) devices.addEventListener('devicechange', look);
      if (navigator.permissions && navigator.permissions.query) {
        navigator.permissions.query({ name: 'camera' }).then((status) => {
          const follow = () => {
            if (status.state === 'denied') PebbleCamera.state = 'refused';
            else if (PebbleCamera.state === 'refused') PebbleCamera.state = 'unknown';
          };
          follow();
          status.onchange = follow;
        }, () => {});
      }
    },

    // Frames go to the app at most as fast as the screen refreshes, the newest only.
    pump: function(stream, entry) {
      const video = entry.video;
      const w = video.videoWidth, h = video.videoHeight;
      if (!entry.closed && w > 0 && h > 0 && video.readyState >= 2) {
        if (!entry.canvas) {
          entry.canvas = document.createElement('canvas');
          entry.context = entry.canvas.getContext('2d', { willReadFrequently: true });
        }
        if (entry.canvas.width !== w || entry.canvas.height !== h) { entry.canvas.width = w; entry.canvas.height = h; }
        entry.context.drawImage(video, 0, 0, w, h);
        const pixels = entry.context.getImageData(0, 0, w, h).data;
        const bytes = _malloc(pixels.length);
        if (bytes) {
          HEAPU8.set(pixels, bytes);
          _pebble_page_camera_frame(stream, bytes, w, h);
        }
      }
      if (entry.closed) return;
      if (video.requestVideoFrameCallback) video.requestVideoFrameCallback(() => PebbleCamera.pump(stream, entry));
      else entry.timer = setTimeout(() => PebbleCamera.pump(stream, entry), 33);
    },

    stop: function(entry) {
      entry.closed = true;
      clearTimeout(entry.timer);
      if (entry.media) for (const track of entry.media.getTracks()) track.stop();
      entry.video.srcObject = null;
    },
  },

  pebble_page_camera_available__deps: ['$PebbleCamera'],
  pebble_page_camera_available: function() {
    return PebbleCamera.state === 'none' || PebbleCamera.state === 'refused' ? 0 : 1;
  },

  pebble_page_camera_open__deps: ['$PebbleCamera', 'malloc'],
  pebble_page_camera_open: function(stream) {
    if (!PebbleCamera.streams) PebbleCamera.streams = new Map();
    const video = document.createElement('video');
    video.muted = true;
    video.playsInline = true;
    const entry = { media: null, video, timer: 0, closed: false, canvas: null, context: null };
    PebbleCamera.streams.set(stream, entry);
    const wanted = { video: { facingMode: 'user', width: { ideal: 1280 }, height: { ideal: 720 } }, audio: false };
    navigator.mediaDevices.getUserMedia(wanted).then((media) => {
      if (entry.closed) { for (const track of media.getTracks()) track.stop(); return; }
      entry.media = media;
      for (const track of media.getVideoTracks()) track.addEventListener('ended', () => _pebble_page_camera_ended(stream));
      video.srcObject = media;
      video.play().catch(() => {});
      PebbleCamera.pump(stream, entry);
    }, (error) => {
      // Refused (by the child, a parent's setting or the browser) or missing: remembered, so
      // the booth offers only the library from now on. A camera busy elsewhere may do next time.
      if (error && (error.name === 'NotAllowedError' || error.name === 'SecurityError')) PebbleCamera.state = 'refused';
      else if (error && (error.name === 'NotFoundError' || error.name === 'OverconstrainedError')) PebbleCamera.state = 'none';
      console.warn(`pebblelite: no camera: ${error && error.name ? error.name : error}`);
      _pebble_page_camera_ended(stream);
    });
  },

  pebble_page_camera_close__deps: ['$PebbleCamera'],
  pebble_page_camera_close: function(stream) {
    const entry = PebbleCamera.streams && PebbleCamera.streams.get(stream);
    if (!entry) return;
    PebbleCamera.streams.delete(stream);
    PebbleCamera.stop(entry);
  },
});
