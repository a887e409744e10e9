#include "platform/media/recorder/recorder.h"

namespace plat {

namespace {

class NullRecorder : public Recorder {
 public:
  bool start(const std::string&) override { return false; }
  bool stop() override { return false; }
  bool isRecording() const override { return false; }
  bool available() override { return false; }
};

}  // namespace

std::unique_ptr<Recorder> makeNullRecorder() { return std::make_unique<NullRecorder>(); }

}  // namespace plat
