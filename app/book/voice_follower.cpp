/*
 * Aligns one recording at a time on a worker thread and keeps the finished tables by page. align()
 * starts the worker, which reads the samples, aligns them and posts the outcome through handOver_.
 * The worker itself never touches tables_; the posted step stores the table, after checking that
 * the follower still exists and the alignment was not cancelled.
 */
#include "app/book/voice_follower.h"

#include <cerrno>
#include <cstdio>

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
  // A result already posted but not yet run holds this same flag, so setting it discards that
  // result too.
  cancel_->store(true);
  if (worker_.joinable()) worker_.join();
}

void VoiceFollower::forget(int page) {
  // There is one worker, so this stops a running alignment of any page, not just this one.
  stopWorker();
  tables_.erase(page);
}

void VoiceFollower::align(int page, const std::string& file) {
  forget(page);
  // A new flag for each alignment: clearing the old one would let a cancelled result still waiting
  // be stored.
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  done_ = std::make_shared<std::atomic<bool>>(false);
  const std::span<const WordRecord> table = wordTable(page);
  // The worker owns copies of all it reads; the follower may be gone when it ends.
  worker_ = std::thread([model = model_, table, page, file, cancel = cancel_, done = done_, self = std::weak_ptr(self_),
                         handOver = handOver_] {
    plat::Result<FollowedReading> aligned = [&]() -> plat::Result<FollowedReading> {
      const plat::Result<std::vector<int16_t>> samples = plat::speech::readSpeechSamples(file);
      if (!samples) return samples.failure();
      plat::speech::ForcedAligner aligner(model);
      return alignToRecording(table, aligner, *samples, cancel.get());
    }();
    // Set before the result is posted, so busy() can be false while tableFor() still returns null.
    done->store(true);
    if (cancel->load()) return;
    // Too little heard is the child's reading, not a fault: it lights at the narrator's times.
    if (!aligned && aligned.failure().error != ENODATA)
      handOver([page, why = aligned.reason()] {
        std::fprintf(stderr, "pebblelite: the reading of page %d cannot be followed (%s)\n", page, why.c_str());
      });
    if (!aligned) return;
    handOver([self, page, file, reading = std::move(*aligned), cancel]() mutable {
      auto owner = self.lock();
      if (!owner || !*owner || cancel->load()) return;
      (*owner)->tables_[page] = Aligned{file, std::move(reading)};
    });
  });
}

// The pointer holds until this page is aligned again or forgotten.
const FollowedReading* VoiceFollower::tableFor(int page, const std::string& file) const {
  auto it = tables_.find(page);
  return it != tables_.end() && it->second.file == file ? &it->second.reading : nullptr;
}

}  // namespace app::book
