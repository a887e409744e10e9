/*
 * Stands in for a recorder where there is no microphone: start and stop always fail with a reason,
 * no file is touched, and it holds no state.
 */
#include "platform/media/recorder/recorder.h"

#include <cerrno>

namespace plat {

namespace {

Failure noMicrophone() { return {"there is no microphone", ENODEV}; }

class NullRecorder : public Recorder {
 public:
  Result<> start(const std::string&) override { return noMicrophone(); }
  Result<> stop() override { return Failure{"nothing is recording", EINVAL}; }
  bool isRecording() const override { return false; }
  bool available() override { return false; }
};

}  // namespace

std::unique_ptr<Recorder> makeNullRecorder() { return std::make_unique<NullRecorder>(); }

}  // namespace plat
