// The browser's file chooser as the photo library, and the browser's own decoder for the photos
// the app's decoders leave to a library the page does not have (HEIC/HEIF, AVIF).
mergeInto(LibraryManager.library, {
  $PebblePhotos: {
    input: null,  // the chooser's <input type=file>, over the picker's tile while one is open
    pick: 0,      // the open picker's number, 0 for none
    maxBytes: 0,

    answer: function(pick, bytes, size) {
      if (pick !== PebblePhotos.pick) {
        if (bytes) _free(bytes);
        return;
      }
      _pebble_page_photo_chosen(pick, bytes, size);
    },

    // The file whole in the app's memory; a file over the desktop's size limit is not read.
    read: function(pick, file) {
      if (!file.size || file.size > PebblePhotos.maxBytes) {
        PebblePhotos.answer(pick, 0, 0);
        return;
      }
      file.arrayBuffer().then((buffer) => {
        if (pick !== PebblePhotos.pick) return;
        const bytes = _malloc(buffer.byteLength);
        if (!bytes) { PebblePhotos.answer(pick, 0, 0); return; }
        HEAPU8.set(new Uint8Array(buffer), bytes);
        PebblePhotos.answer(pick, bytes, buffer.byteLength);
      }, () => PebblePhotos.answer(pick, 0, 0));
    },

    chooser: function() {
      if (PebblePhotos.input) return PebblePhotos.input;
      const input = document.createElement('input');
      input.type = 'file';
      input.accept = 'image/*';
      input.id = 'pebble-photo-chooser';
      input.setAttribute('aria-label', 'choose a photo');
      input.style.cssText = 'position:fixed;opacity:0;z-index:15;cursor:pointer;display:none;margin:0;padding:0;border:0;font-size:0';
      input.addEventListener('change', () => {
        const file = input.files && input.files[0];
        const pick = PebblePhotos.pick;
        input.value = '';
        if (file) PebblePhotos.read(pick, file);
        else PebblePhotos.answer(pick, 0, -1);
      });
      input.addEventListener('cancel', () => PebblePhotos.answer(PebblePhotos.pick, 0, -1));
      document.body.appendChild(input);
      PebblePhotos.input = input;
      return input;
    },
  },

  pebble_page_photo_choose__deps: ['$PebblePhotos', 'malloc', 'free'],
  pebble_page_photo_choose: function(pick, left, top, width, height, maxBytes) {
    const input = PebblePhotos.chooser();
    PebblePhotos.pick = pick;
    PebblePhotos.maxBytes = maxBytes;
    const percent = (f) => `${(f * 100).toFixed(3)}%`;
    Object.assign(input.style, { left: percent(left), top: percent(top), width: percent(width), height: percent(height), display: 'block' });
    // Opened at once where the tap that asked for it still counts as one; elsewhere the tile's tap opens it.
    try { input.click(); } catch (error) { /* the tile's tap will */ }
  },

  pebble_page_photo_forget__deps: ['$PebblePhotos'],
  pebble_page_photo_forget: function(pick) {
    if (PebblePhotos.pick !== pick) return;
    PebblePhotos.pick = 0;
    if (PebblePhotos.input) PebblePhotos.input.style.display = 'none';
  },

  // Decodes a HEIF-family file with the browser's own decoder, upright, into at most boxW x boxH
  // (proportions kept, or each side alone limited), and hands the RGBA bytes to
  // _pebble_page_image_decoded(request, bytes, width, height); no bytes when the browser cannot.
  // Runs on the page's thread, asked by a photo worker that waits for the answer.
  pebble_page_decode_image__deps: ['malloc'],
  pebble_page_decode_image: function(request, file, size, boxW, boxH, keepAspect) {
    const fail = () => _pebble_page_image_decoded(request, 0, 0, 0);
    const bytes = HEAPU8.slice(file, file + size);  // a copy: the worker may give up and free its own
    let blob;
    try { blob = new Blob([bytes]); } catch (error) { fail(); return; }
    createImageBitmap(blob, { imageOrientation: 'from-image' }).then((bitmap) => {
      let w = bitmap.width, h = bitmap.height;
      if (keepAspect) {
        const k = Math.min(1, boxW / w, boxH / h);
        w = Math.max(1, Math.round(w * k));
        h = Math.max(1, Math.round(h * k));
      } else {
        w = Math.min(w, boxW);
        h = Math.min(h, boxH);
      }
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      context.imageSmoothingQuality = 'high';
      context.drawImage(bitmap, 0, 0, w, h);
      bitmap.close();
      const pixels = context.getImageData(0, 0, w, h).data;
      const out = _malloc(pixels.length);
      if (!out) { fail(); return; }
      HEAPU8.set(pixels, out);
      _pebble_page_image_decoded(request, out, w, h);
    }, fail);
  },
});
