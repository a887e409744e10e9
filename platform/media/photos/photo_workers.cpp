#include "platform/media/photos/photo_workers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

struct PhotoJobs::Batch {
  std::function<void(Answer)> deliver;
  std::atomic<bool> cancelled{false};
  int outstanding = 0;
};

namespace {

constexpr int kWorkers = 2;
// How long the end of the process waits for the running jobs to see their cancel.
constexpr auto kExitWait = std::chrono::milliseconds(100);

struct Queued {
  std::shared_ptr<PhotoJobs::Batch> batch;
  PhotoJobs::Job job;
};

// What the workers share, held by each of them as well as by the pool: a worker left running
// at exit still has it after the pool is gone.
struct Shared {
  std::mutex mutex;
  std::deque<Queued> queue;
  std::condition_variable wake, gone;
  std::shared_ptr<PhotoJobs::Batch> running[kWorkers];
  bool stopping = false;
  int left = 0;  // workers that have returned

  void work(int slot) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (stopping) break;
      Queued q = std::move(queue.front());
      queue.pop_front();
      running[slot] = q.batch;
      lock.unlock();
      PhotoJobs::Answer answer;
      if (!q.batch->cancelled) answer = q.job(q.batch->cancelled);
      q.job = nullptr;  // what the job holds goes here, off the lock
      lock.lock();
      running[slot] = nullptr;
      --q.batch->outstanding;
      // Under the lock: once cancel() has taken it, no answer of the batch goes out any more.
      if (answer && !q.batch->cancelled && q.batch->deliver) {
        q.batch->deliver(std::move(answer));
      } else if (answer) {
        lock.unlock();
        answer = nullptr;
        lock.lock();
      }
    }
    ++left;
    gone.notify_all();
  }
};

class Pool {
 public:
  static Pool& get() {
    static Pool pool;  // destroyed at exit, which stops the workers
    return pool;
  }
  const std::shared_ptr<Shared> shared = std::make_shared<Shared>();

  void push(Queued q, bool urgent) {
    {
      std::lock_guard<std::mutex> lock(shared->mutex);
      ++q.batch->outstanding;
      if (workers_.empty())
        for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([s = shared, i] { s->work(i); });
      if (urgent) {
        shared->queue.push_front(std::move(q));
      } else {
        shared->queue.push_back(std::move(q));
      }
    }
    shared->wake.notify_one();
  }

  // The running jobs are told to stop and given a moment; a decode that cannot stop (libheif's,
  // libwebp's single call) is left to the end of the process rather than waited for.
  ~Pool() {
    std::deque<Queued> dropped;  // what the jobs hold is let go off the lock
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->stopping = true;
    dropped.swap(shared->queue);
    for (auto& b : shared->running)
      if (b) b->cancelled = true;
    shared->wake.notify_all();
    const int started = static_cast<int>(workers_.size());
    const bool allGone = shared->gone.wait_for(lock, kExitWait, [&] { return shared->left == started; });
    lock.unlock();
    for (auto& t : workers_) allGone ? t.join() : t.detach();
  }

 private:
  std::vector<std::thread> workers_;
};

}  // namespace

int photoWorkerCount() { return kWorkers; }

PhotoJobs::PhotoJobs(std::function<void(Answer)> deliver) : batch_(std::make_shared<Batch>()) {
  batch_->deliver = std::move(deliver);
}

PhotoJobs::~PhotoJobs() { cancel(); }

void PhotoJobs::run(Job job, bool urgent) {
  if (batch_->cancelled) return;
  Pool::get().push({batch_, std::move(job)}, urgent);
}

void PhotoJobs::cancel() {
  Shared& shared = *Pool::get().shared;
  std::deque<Queued> dropped;  // destroyed off the lock
  std::lock_guard<std::mutex> lock(shared.mutex);
  batch_->cancelled = true;
  for (auto it = shared.queue.begin(); it != shared.queue.end();) {
    if (it->batch == batch_) {
      --batch_->outstanding;
      dropped.push_back(std::move(*it));
      it = shared.queue.erase(it);
    } else {
      ++it;
    }
  }
}

int PhotoJobs::outstanding() const {
  std::lock_guard<std::mutex> lock(Pool::get().shared->mutex);
  return batch_->outstanding;
}

}  // namespace plat
