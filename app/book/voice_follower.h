#pragma once
// Following the child's own voice: each recording of a page is aligned to the page's words on a
// worker thread once it stops, and the retimed table kept for readings of that recording.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/book/voice_alignment.h"
#include "platform/speech/forced_aligner.h"

namespace app::book {

class VoiceFollower {
 public:
  // handOver runs a finished alignment's result on the event thread (the runtime's post).
  VoiceFollower(plat::speech::SpeechModel model, std::function<void(std::function<void()>)> handOver);
  // Cancels a running alignment and waits for its worker.
  ~VoiceFollower();
  VoiceFollower(const VoiceFollower&) = delete;
  VoiceFollower& operator=(const VoiceFollower&) = delete;

  // Aligns the recording in file to page's words; any table of that page is dropped at once.
  void align(int page, const std::string& file);
  // Drops page's table and cancels its alignment (a new recording is on its way).
  void forget(int page);
  // How page's recording in file lights the words; null until aligned, or when the alignment
  // failed or heard too little of the part read.
  const FollowedReading* tableFor(int page, const std::string& file) const;
  // Whether an alignment is still running.
  bool busy() const { return worker_.joinable() && !done_->load(); }

 private:
  struct Aligned {
    std::string file;
    FollowedReading reading;
  };
  void stopWorker();

  plat::speech::SpeechModel model_;
  std::function<void(std::function<void()>)> handOver_;
  std::map<int, Aligned> tables_;
  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> cancel_, done_;
  // Cleared when the follower goes, so results posted after it touch nothing.
  std::shared_ptr<VoiceFollower*> self_;
};

}  // namespace app::book
