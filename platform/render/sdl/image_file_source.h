#pragma once
// Where an image file is read for its decoding.

namespace plat {

// false: on the worker that decodes it, so the event thread never waits for a slow disk. true
// where the files live on the event thread itself (a browser's in-memory filesystem belongs to
// the page's thread, and a worker reading it waits for that thread at every read).
bool readsImagesWhereAsked();

}  // namespace plat
