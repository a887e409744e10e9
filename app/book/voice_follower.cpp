#include "app/book/voice_follower.h"

#include <optional>

#include "platform/speech/speech_samples.h"

namespace app::book {

VoiceFollower::VoiceFollower(plat::speech::SpeechModel model, std::function<void(std::function<void()>)> handOver)
    : model_(std::move(model)),
      handOver_(std::move(handOver)),
      cancel_(std::make_shared<std::atomic<bool>>(false)),
      done_(std::make_shared<std::atomic<bool>>(true)),
      self_(std::make_shared<VoiceFollower*>(this)) {}

VoiceFollower::~VoiceFollower() {
  *self_ = nullptr;
  stopWorker();
}

void VoiceFollower::stopWorker() {
  cancel_->store(true);
  if (worker_.joinable()) worker_.join();
}

void VoiceFollower::forget(int page) {
  stopWorker();
  tables_.erase(page);
}

void VoiceFollower::align(int page, const std::string& file) {
  forget(page);
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  done_ = std::make_shared<std::atomic<bool>>(false);
  const std::span<const WordRecord> table = wordTable(page);
  // The worker owns copies of all it reads; the follower may be gone when it ends.
  worker_ = std::thread([model = model_, table, page, file, cancel = cancel_, done = done_, self = std::weak_ptr(self_),
                         handOver = handOver_] {
    std::optional<FollowedReading> aligned;
    if (auto samples = plat::speech::readSpeechSamples(file)) {
      plat::speech::ForcedAligner aligner(model);
      aligned = alignToRecording(table, aligner, *samples, cancel.get());
    }
    done->store(true);
    if (!aligned || cancel->load()) return;
    handOver([self, page, file, reading = std::move(*aligned), cancel]() mutable {
      auto owner = self.lock();
      if (!owner || !*owner || cancel->load()) return;
      (*owner)->tables_[page] = Aligned{file, std::move(reading)};
    });
  });
}

const FollowedReading* VoiceFollower::tableFor(int page, const std::string& file) const {
  auto it = tables_.find(page);
  return it != tables_.end() && it->second.file == file ? &it->second.reading : nullptr;
}

}  // namespace app::book
