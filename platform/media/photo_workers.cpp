/*
 * Runs jobs on a small pool of threads shared by the whole process. Each PhotoJobs owns a batch,
 * and its queued entries share that batch, so it outlives the PhotoJobs while a worker still needs
 * it. A worker takes the front entry, runs it unlocked and hands the answer to the batch's
 * deliver. One mutex guards the queue, the running slots and the outstanding counts; the cancelled
 * flag is atomic because jobs read it without the lock.
 */
#include "platform/media/photo_workers.h"

#include <algorithm>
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

struct Queued {
  std::shared_ptr<PhotoJobs::Batch> batch;
  PhotoJobs::Job job;
};

class Pool {
 public:
  static Pool& get() {
    static Pool pool;  // destroyed at exit, which joins the workers
    return pool;
  }
  std::mutex mutex;
  std::deque<Queued> queue;

  void push(Queued q, bool urgent) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++q.batch->outstanding;
      // Threads start with the first job, not with the pool. The lock held here keeps two callers
      // from both starting them.
      if (workers_.empty())
        for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this, i] { work(i); });
      if (urgent) {
        queue.push_front(std::move(q));
      } else {
        queue.push_back(std::move(q));
      }
    }
    wake_.notify_one();
  }

  ~Pool() {
    std::deque<Queued> dropped;  // what the jobs hold is let go off the lock
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping_ = true;
      dropped.swap(queue);
      for (auto& b : running_)
        if (b) b->cancelled = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
  }

 private:
  void work(int slot) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue.empty(); });
      if (stopping_) return;
      Queued q = std::move(queue.front());
      queue.pop_front();
      // Lets the destructor reach the batch of a job already off the queue and tell it to stop,
      // since join() waits for that job.
      running_[slot] = q.batch;
      lock.unlock();
      PhotoJobs::Answer answer;
      if (!q.batch->cancelled) answer = q.job(q.batch->cancelled);
      q.job = nullptr;  // what the job holds goes here, off the lock
      lock.lock();
      running_[slot] = nullptr;
      --q.batch->outstanding;
      // Under the lock: once cancel() has taken it, no answer of the batch goes out any more.
      if (answer && !q.batch->cancelled && q.batch->deliver) {
        // deliver runs with the pool's mutex held, so it must not call run(), cancel() or
        // outstanding(): the mutex is not recursive and the worker would deadlock. It should only
        // hand the answer on.
        q.batch->deliver(std::move(answer));
      } else if (answer) {
        lock.unlock();
        // Destroying an unwanted answer can run destructors of whatever it captured, so that too
        // happens unlocked.
        answer = nullptr;
        lock.lock();
      }
    }
  }

  std::vector<std::thread> workers_;
  std::shared_ptr<PhotoJobs::Batch> running_[kWorkers];
  std::condition_variable wake_;
  bool stopping_ = false;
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

// Does not wait for running jobs; they may go on after this returns, with their answers discarded.
// The flag is never reset, so later run() calls on this object do nothing.
void PhotoJobs::cancel() {
  Pool& pool = Pool::get();
  // Declared before the lock guard on purpose: locals are destroyed in reverse order, so the mutex
  // is released before the jobs go.
  std::deque<Queued> dropped;  // destroyed off the lock
  std::lock_guard<std::mutex> lock(pool.mutex);
  batch_->cancelled = true;
  for (auto it = pool.queue.begin(); it != pool.queue.end();) {
    if (it->batch == batch_) {
      --batch_->outstanding;
      dropped.push_back(std::move(*it));
      it = pool.queue.erase(it);
    } else {
      ++it;
    }
  }
}

int PhotoJobs::outstanding() const {
  std::lock_guard<std::mutex> lock(Pool::get().mutex);
  return batch_->outstanding;
}

}  // namespace plat
