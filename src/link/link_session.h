#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "link/link_failure.h"
#include "model/motion_document.h"
#include "platform/sleep.h"

namespace kz {

// The simulator this editor started, while it may take the records.
struct SimulatorLink {
  std::optional<int> process;  // process id of the launched simulator
  bool found = false;          // its socket was found: the records go to it
  // Where the records are exchanged with it: the temporary folder, with its
  // final separator; empty before the first start.
  std::string exchangeFolder;
};

// The live link of one editor window or one command-line run: what it is
// connected to beyond the document's settings, and the worker its requests
// run on.
//
// A request is work for the worker (it must touch nothing the window's
// thread uses: it gets what it needs beforehand) and what follows on the
// caller's thread once it is over. One request is under way at a time. A
// host that can be woken (the window) gets on with its events meanwhile and
// delivers the outcome when woken; without one (tests, the command-line
// tool) a request is waited for and followed at once.
class LinkSession {
 public:
  using Work = std::function<LinkResult()>;
  // What follows a request: true when the command did what it is for.
  using Follow = std::function<bool(const LinkResult&)>;

  LinkSession() = default;
  // Cancels a request under way and waits for the worker.
  ~LinkSession();
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;

  SimulatorLink simulator;

  // Called on the worker's thread when a request is over, to wake the
  // caller's thread, which then calls DeliverFinished. Null: no waking.
  void SetWake(std::function<void()> wake);

  // Starts `work` on the worker. Without a wake, waits for it and returns
  // what `follow` returned; else returns false at once, `follow` running
  // at DeliverFinished. False without starting anything while a request is
  // under way: the link is busy. `what` (UTF-8) says what is under way.
  bool Run(std::string what, Work work, Follow follow);

  // A request has been started and not yet followed.
  bool Busy() const;
  // What the request under way does (UTF-8); empty when none.
  std::string Underway() const;

  // Ends the request under way as soon as it can: an HTTP request is
  // aborted, waits between retries end. Its outcome is a kCancelled failure.
  void Cancel();

  // Follows the request that is over, on the caller's thread: what its
  // `follow` returned; nullopt when none is over yet.
  std::optional<bool> DeliverFinished();

  // A wait the worker's work uses between retries: it ends early on Cancel.
  SleepFunction Sleep();

  // The end of the window's link: a request under way is cancelled and
  // waited for (its follow-up dropped), the card's pose file is cleared, so
  // that the robot does not take a stale pose up, and a simulator this
  // editor started is asked to close.
  void Close(MotionDocument& document);

 private:
  void Serve();
  void WaitOver(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::thread worker_;
  bool stopping_ = false;
  std::function<void()> wake_;
  // The request: set by Run, taken by the worker, over once `result_` is
  // set, followed by DeliverFinished.
  bool busy_ = false;
  std::string what_;
  Work work_;
  Follow follow_;
  std::optional<LinkResult> result_;
  bool cancelled_ = false;
};

}  // namespace kz
