/*
 * Runs one link request at a time on a worker thread that the first Run starts. One mutex guards
 * the shared request state, and changed_ signals each change to it. Run stores the work; Serve
 * runs it without the lock, stores result_ and calls wake_, so that the caller's thread calls
 * DeliverFinished, which runs the follow-up and frees the session. Without a wake, Run waits and
 * delivers the result itself. Cancel and Sleep share cancelled_, so one cancel both aborts HTTP
 * requests and ends retry waits.
 */
#include "link/link_session.h"

#include <chrono>
#include <utility>

#include "link/send_to_robot.h"
#include "link/simulator.h"
#include "platform/http_client.h"

namespace kz {

LinkSession::~LinkSession() {
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    // Cleared first, so that the worker's last result wakes no caller while the session is torn
    // down.
    wake_ = nullptr;
    if (busy_ && !result_) {
      cancelled_ = true;
      AbortHttpRequests();
    }
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
  ResumeHttpRequests();
}

void LinkSession::SetWake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

bool LinkSession::Run(std::string what, Work work, Follow follow) {
  std::unique_lock lock(mutex_);
  if (busy_) return false;
  busy_ = true;
  what_ = std::move(what);
  work_ = std::move(work);
  follow_ = std::move(follow);
  result_.reset();
  cancelled_ = false;
  if (!worker_.joinable()) worker_ = std::thread([this] { Serve(); });
  const bool woken = static_cast<bool>(wake_);
  lock.unlock();
  changed_.notify_all();
  if (woken) return false;
  lock.lock();
  WaitOver(lock);
  lock.unlock();
  return DeliverFinished().value_or(false);
}

bool LinkSession::Busy() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

std::string LinkSession::Underway() const {
  std::lock_guard lock(mutex_);
  return busy_ ? what_ : std::string();
}

void LinkSession::Cancel() {
  {
    // Under the lock: the worker resumes the client under it too.
    std::lock_guard lock(mutex_);
    if (!busy_ || result_) return;
    cancelled_ = true;
    AbortHttpRequests();
  }
  changed_.notify_all();
}

std::optional<bool> LinkSession::DeliverFinished() {
  Follow follow;
  LinkResult result;
  {
    std::lock_guard lock(mutex_);
    if (!busy_ || !result_) return std::nullopt;
    follow = std::move(follow_);
    result = std::move(*result_);
    result_.reset();
    busy_ = false;
    what_.clear();
  }
  // The follow-up runs outside the lock with busy_ already cleared, so it may start another
  // request through Run.
  return follow ? follow(result) : false;
}

SleepFunction LinkSession::Sleep() {
  return [this](int milliseconds) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                      [this] { return cancelled_ || stopping_; });
  };
}

void LinkSession::Close(MotionDocument& document) {
  Cancel();
  {
    std::unique_lock lock(mutex_);
    WaitOver(lock);
    // Its follow-up would find the window gone.
    busy_ = false;
    follow_ = nullptr;
    result_.reset();
  }
  ResumeHttpRequests();
  ClearPoseFile(document, *this);
  CloseSimulator(*this);
}

void LinkSession::WaitOver(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !busy_ || result_.has_value(); });
}

void LinkSession::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (busy_ && work_); });
    if (stopping_) return;
    Work work = std::move(work_);
    work_ = nullptr;
    // A request cancelled before has left the client refusing; one
    // cancelled already is not begun.
    ResumeHttpRequests();
    // A request cancelled before the worker took it runs no work; its empty result becomes
    // kCancelled below.
    const bool begin = !cancelled_;
    lock.unlock();
    LinkResult result = begin ? work() : LinkResult();
    lock.lock();
    // A cancel that arrived while the work ran overrides whatever it returned, even a success.
    if (cancelled_) result = Failed(LinkFault::kCancelled);
    result_ = std::move(result);
    // Called with mutex_ held, so wake_ must not call anything here that locks it.
    if (wake_) wake_();
    changed_.notify_all();
  }
}

}  // namespace kz
