// The page's microphone: getUserMedia's audio as heard, its samples handed to the app as 16-bit
// mono while a take runs. Whether there is a microphone the browser says without asking; whether
// the child may be recorded it says only when asked, so the first question whether there is one
// asks (the record panel opening), and the answer holds for the page's life.
mergeInto(LibraryManager.library, {
  $PebbleMicrophone__postset: 'PebbleMicrophone.probe();',
  $PebbleMicrophone: {
    state: 'unknown',  // 'granted', 'refused', 'none', or not asked yet ('unknown'), or 'asking'
    take: null,        // { id, media, source, node, samples, bytes, closed }

    probe: function() {
      if (typeof document === 'undefined') return;  // a worker thread's copy of the page's code
      const devices = navigator.mediaDevices;
      if (!devices || !devices.getUserMedia) { PebbleMicrophone.state = 'none'; return; }
      // A browser that lists nothing at all may only be keeping its devices to itself.
      devices.enumerateDevices().then((all) => {
        if (all.length > 0 && !all.some((d) => d.kind === 'audioinput')) PebbleMicrophone.state = 'none';
      }, () => {});
      if (navigator.permissions && navigator.permissions.query) {
        navigator.permissions.query({ name: 'microphone' }).then((status) => {
          const follow = () => {
            if (status.state === 'denied') PebbleMicrophone.state = 'refused';
            else if (status.state === 'granted' && PebbleMicrophone.state !== 'none') PebbleMicrophone.state = 'granted';
          };
          follow();
          status.onchange = follow;
        }, () => {});
      }
    },

    // The child's voice as it is: no echo cancelling, noise suppression or gain control.
    wanted: { audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false, channelCount: 1 }, video: false },

    refusal: function(error) {
      const name = error && error.name;
      if (name === 'NotAllowedError' || name === 'SecurityError') PebbleMicrophone.state = 'refused';
      else if (name === 'NotFoundError' || name === 'OverconstrainedError') PebbleMicrophone.state = 'none';
      else PebbleMicrophone.state = 'unknown';  // busy elsewhere: asked again next time
      console.warn(`pebblelite: no microphone: ${name || error}`);
    },

    ask: function() {
      PebbleMicrophone.state = 'asking';
      navigator.mediaDevices.getUserMedia(PebbleMicrophone.wanted).then((media) => {
        for (const track of media.getTracks()) track.stop();  // only the answer was wanted
        if (PebbleMicrophone.state === 'asking') PebbleMicrophone.state = 'granted';
      }, PebbleMicrophone.refusal);
    },

    context: function() {
      // The mixer's own where there is one: the first touch has already let it run.
      const sdl = Module['SDL2'] && Module['SDL2'].audioContext;
      if (sdl) return sdl;
      if (!Module['audioContext']) Module['audioContext'] = new AudioContext();
      return Module['audioContext'];
    },

    close: function(take) {
      take.closed = true;
      if (take.media) for (const track of take.media.getTracks()) track.stop();
      if (take.node) { take.node.onaudioprocess = null; take.node.disconnect(); }
      if (take.source) take.source.disconnect();
      if (take.bytes) _free(take.bytes);
      take.bytes = 0;
    },
  },

  pebble_page_microphone_available__deps: ['$PebbleMicrophone'],
  pebble_page_microphone_available: function() {
    const m = PebbleMicrophone;
    if (m.state === 'none' || m.state === 'refused') return 0;
    if (m.state === 'unknown') m.ask();
    return 1;
  },

  pebble_page_microphone_rate__deps: ['$PebbleMicrophone'],
  pebble_page_microphone_rate: function() {
    return PebbleMicrophone.context().sampleRate;
  },

  pebble_page_microphone_open__deps: ['$PebbleMicrophone', 'malloc', 'free'],
  pebble_page_microphone_open: function(id) {
    const m = PebbleMicrophone;
    if (m.take) m.close(m.take);
    const frames = 4096;
    const take = { id, media: null, source: null, node: null, bytes: _malloc(frames * 2), closed: false };
    m.take = take;
    const context = m.context();
    if (context.state !== 'running') context.resume().catch(() => {});
    navigator.mediaDevices.getUserMedia(m.wanted).then((media) => {
      if (take.closed) { for (const track of media.getTracks()) track.stop(); return; }
      m.state = 'granted';
      take.media = media;
      take.source = context.createMediaStreamSource(media);
      take.node = context.createScriptProcessor(frames, 1, 1);
      take.node.onaudioprocess = (event) => {
        event.outputBuffer.getChannelData(0).fill(0);
        if (take.closed || !take.bytes) return;
        const heard = event.inputBuffer.getChannelData(0);
        const samples = HEAP16.subarray(take.bytes >> 1, (take.bytes >> 1) + heard.length);
        for (let i = 0; i < heard.length; ++i) samples[i] = Math.max(-32768, Math.min(32767, Math.round(heard[i] * 32767)));
        _pebble_page_microphone_heard(id, take.bytes, heard.length);
      };
      take.source.connect(take.node);
      take.node.connect(context.destination);
    }, m.refusal);
  },

  pebble_page_microphone_close__deps: ['$PebbleMicrophone'],
  pebble_page_microphone_close: function(id) {
    const m = PebbleMicrophone;
    if (!m.take || m.take.id !== id) return;
    m.close(m.take);
    m.take = null;
  },
});
