#pragma once
// The microphone recorder: writes what it captures to a file (16-bit PCM AIFF).

#include <memory>
#include <string>

namespace plat {

class Recorder {
 public:
  virtual ~Recorder() = default;
  // false when there is no microphone or the file cannot be written; nothing is recorded then.
  virtual bool start(const std::string& path) = 0;
  // Finishes the file; true when a playable file was written.
  virtual bool stop() = 0;
  virtual bool isRecording() const = 0;
};

std::unique_ptr<Recorder> makeSdlRecorder();
// Records nothing, for headless runs with no capture device.
std::unique_ptr<Recorder> makeNullRecorder();

}  // namespace plat
