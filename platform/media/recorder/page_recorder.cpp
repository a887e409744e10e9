#include "platform/media/recorder/recorder.h"

namespace plat {

// A desktop has no page: SDL captures its microphone.
std::unique_ptr<Recorder> makePageRecorder() { return nullptr; }

}  // namespace plat
