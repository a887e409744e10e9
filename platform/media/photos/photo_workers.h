#pragma once
// Photo work on worker threads of the process's own, so the event thread never decodes a photo:
// thumbnails, the picked photo and camera frames. Unlike the texture decoder's workers these run
// in every build (a gallery must stay responsive under the sanitizers too). When the process
// ends, running jobs are cancelled and the workers joined once they stop, which the decoders do
// within milliseconds; one still in a call that cannot stop 100 ms later is not waited for.

#include <atomic>
#include <functional>
#include <memory>

namespace plat {

class PhotoJobs {
 public:
  // What a job hands back to run on the event thread; empty for nothing.
  using Answer = std::function<void()>;
  using Job = std::function<Answer(const std::atomic<bool>& cancelled)>;
  struct Batch;

  // deliver takes each answer to the event thread (for a picker, its host's defer); it is called
  // from worker threads, never after cancel() has returned.
  explicit PhotoJobs(std::function<void(Answer)> deliver);
  ~PhotoJobs();  // cancels
  PhotoJobs(const PhotoJobs&) = delete;
  PhotoJobs& operator=(const PhotoJobs&) = delete;

  // Queues a job behind the others, or ahead of every queued job when urgent.
  void run(Job job, bool urgent = false);
  // Drops the queued jobs, tells running ones to stop and discards their answers.
  void cancel();
  // Jobs queued or running.
  int outstanding() const;

 private:
  std::shared_ptr<Batch> batch_;
};

// How many workers photo jobs share.
int photoWorkerCount();

}  // namespace plat
