#pragma once
// Decodes image files on worker threads into surfaces ready for upload, so no frame of the event
// thread waits for a PNG; textures are still made on the event thread, from what comes back.
// The workers are the process's own, started once and shared by every decoder: renderers come
// and go (every test makes one) without threads being started and ended each time.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/result.h"

struct SDL_Surface;

namespace plat {

class ImageDecoder {
 public:
  struct Decoded {
    std::string file;
    Result<SDL_Surface*> surface = Failure{"not decoded yet"};  // the caller frees it
  };
  struct Inbox;

  ImageDecoder();
  ~ImageDecoder();
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  // Starts the process's workers now rather than at the first request.
  static void startWorkers();
  // True in sanitizer builds, which decode on the asking thread (see image_decoder.cpp).
  static bool decodesInline();
  // Starts decoding a file before anyone asks for it (while the window is being made): the first
  // decoder to ask takes the result, or waits only for the rest of it. Nothing in inline builds.
  static void prefetch(const std::string& file);
  // Frees what was prefetched and never asked for (the screen it was for did not want it).
  static void dropPrefetched();
  // Queues a file (the caller asks once per file).
  void request(const std::string& file);
  // What has been decoded so far; never blocks.
  std::vector<Decoded> takeDone();
  // Waits until everything asked for is decoded, and takes it.
  std::vector<Decoded> takeAll();

 private:
  std::shared_ptr<Inbox> inbox_;  // outlives the decoder while a worker still decodes for it
};

}  // namespace plat
