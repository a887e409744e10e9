#pragma once
// The microphone recorder: writes what it captures to a file (16-bit PCM AIFF).

#include <memory>
#include <string>

#include "platform/system/result.h"

namespace plat {

class Recorder {
 public:
  virtual ~Recorder() = default;
  // Fails, recording nothing, when there is no microphone, the path's folder is not ours alone (a
  // real folder, owned by us, mode 0700) or the file cannot be made in it, saying which. What is
  // heard reaches the file as it comes, so an ended process leaves a readable file.
  virtual Result<> start(const std::string& path) = 0;
  // Finishes the file; fails, leaving no file, when nothing playable was written.
  virtual Result<> stop() = 0;
  virtual bool isRecording() const = 0;
  // Whether there is a microphone to record from (or one is recording now); start may still be
  // refused for the folder or the file.
  virtual bool available() = 0;
};

std::unique_ptr<Recorder> makeSdlRecorder();
// In a browser, the page's microphone (getUserMedia, as heard: the browser's echo cancelling,
// noise suppression and gain control off), asked for when the app first asks whether there is
// one; refused or missing, there is none for the page's life. nullptr outside a browser.
std::unique_ptr<Recorder> makePageRecorder();
// Records nothing, for headless runs with no capture device.
std::unique_ptr<Recorder> makeNullRecorder();

}  // namespace plat
