#include "kzcard/timed_http_server.h"

#include <netdb.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace kz::card {
namespace {

using Clock = std::chrono::steady_clock;

// A head beyond this is refused: the library limits each line, not their
// number.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr std::size_t kBufferBytes = 16 * 1024;
// How long, and how much, a refused body is taken in after the answer.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr std::size_t kLingerBytes = 1024 * 1024;

int PollTimeout(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

enum class Wait { kReady, kFailed, kStopped };

// Waits until `fd` is ready for `events` (or has ended) or `deadline` has
// passed; a readable `stopEvent` ends the wait early, but never one that
// need not wait.
Wait WaitFor(int fd, short events, Clock::time_point deadline, int stopEvent) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {stopEvent, POLLIN, 0}};
    const int ready = ::poll(fds, 2, PollTimeout(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Wait::kFailed;
    if (fds[0].revents != 0) return Wait::kReady;
    if (fds[1].revents != 0) return Wait::kStopped;
    if (Clock::now() >= deadline) return Wait::kFailed;
  }
}

// The body the library will read after the head: nullopt when only the
// body itself tells where it ends (chunked, or up to the connection's end).
std::optional<std::uint64_t> AnnouncedBody(const httplib::Request& request) {
  if (::strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0)
    return std::nullopt;
  if (request.has_header("Content-Length"))
    return request.get_header_value<std::uint64_t>("Content-Length");
  if (request.method == "GET" || request.method == "HEAD") return 0;
  return std::nullopt;
}

// The connection as the library reads and writes it: each wait ends at the
// deadline of the part of the request under way, not a fixed time after the
// last byte.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(int fd, int stopEvent, const ConnectionLimits& limits)
      : fd_(fd), stopEvent_(stopEvent), limits_(limits) {}

  // Waits up to `limit` for the next request to begin; its head is due
  // within the head limit from the start of this wait.
  bool AwaitRequest(std::chrono::milliseconds limit) {
    const auto start = Clock::now();
    inHead_ = true;
    headBytes_ = 0;
    bodyBegun_ = false;
    deadline_ = start + limits_.head;
    if (begin_ < end_) return true;
    return Await(POLLIN, std::min(deadline_, start + limit)) == Wait::kReady;
  }

  // The head has been read; the body of `length` bytes (nullopt: unknown)
  // is due within the body limit from now.
  void BeginBody(std::optional<std::uint64_t> length) {
    inHead_ = false;
    bodyBegun_ = true;
    body_ = length;
    bodyRead_ = 0;
    deadline_ = Clock::now() + limits_.body;
  }

  // Whether the body was read to its announced end, so that the next
  // request starts with the next byte.
  bool BodyComplete() const { return bodyBegun_ && body_ && *body_ == bodyRead_; }

  // Ends the connection. A client still sending a body the handler refused
  // is given a moment to take the answer: closing with its bytes unread
  // resets the connection, and the answer may be lost with it.
  void Close() {
    if (bodyBegun_ && !BodyComplete() && !failed_ && !peerClosed_) {
      ::shutdown(fd_, SHUT_WR);
      const auto deadline = Clock::now() + kLingerTime;
      std::size_t drained = 0;
      while (drained < kLingerBytes && Await(POLLIN, deadline) == Wait::kReady) {
        const ssize_t got = ::recv(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;
        if (got > 0) drained += static_cast<std::size_t>(got);
      }
    }
    ::close(fd_);
  }

  bool is_readable() const override {
    return begin_ < end_ || Await(POLLIN, deadline_) == Wait::kReady;
  }

  bool is_writable() const override {
    return Await(POLLOUT, Clock::now() + limits_.write) == Wait::kReady;
  }

  ssize_t read(char* ptr, std::size_t size) override {
    if (inHead_) {
      if (headBytes_ >= kMaxHeadBytes) return Fail();
      size = std::min(size, kMaxHeadBytes - headBytes_);
    }
    if (begin_ == end_ && !Fill()) return peerClosed_ ? 0 : -1;
    const std::size_t taken = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_.data() + begin_, taken);
    begin_ += taken;
    (inHead_ ? headBytes_ : bodyRead_) += taken;
    return static_cast<ssize_t>(taken);
  }

  ssize_t write(const char* ptr, std::size_t size) override {
    const auto deadline = Clock::now() + limits_.write;
    for (;;) {
      if (Await(POLLOUT, deadline) != Wait::kReady) return Fail();
      const ssize_t sent = ::send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent >= 0) return sent;
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return Fail();
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    Address(::getpeername, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    Address(::getsockname, ip, port);
  }
  socket_t socket() const override { return fd_; }

 private:
  // Every wait of the connection ends at its deadline, or when the server
  // stops.
  Wait Await(short events, Clock::time_point deadline) const {
    return WaitFor(fd_, events, deadline, stopEvent_);
  }

  ssize_t Fail() {
    failed_ = true;
    return -1;
  }

  // Takes in what has arrived, waiting for it until the deadline.
  bool Fill() {
    for (;;) {
      if (Await(POLLIN, deadline_) != Wait::kReady) {
        Fail();
        return false;
      }
      const ssize_t got = ::recv(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
      if (got > 0) {
        begin_ = 0;
        end_ = static_cast<std::size_t>(got);
        return true;
      }
      if (got == 0) {
        peerClosed_ = true;
        return false;
      }
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        Fail();
        return false;
      }
    }
  }

  void Address(int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (query(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host,
                      service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
      return;
    ip = host;
    port = std::atoi(service);
  }

  const int fd_;
  const int stopEvent_;
  const ConnectionLimits& limits_;
  Clock::time_point deadline_;
  bool inHead_ = true;
  std::size_t headBytes_ = 0;
  bool bodyBegun_ = false;
  std::optional<std::uint64_t> body_;
  std::uint64_t bodyRead_ = 0;
  bool failed_ = false;
  bool peerClosed_ = false;
  std::array<char, kBufferBytes> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// Set while a connection beyond the limit is handed to the server only to be
// closed.
thread_local bool refusingConnection = false;

// Runs every connection on a thread of its own, so that no client waits
// for another's, up to `limit` at once. Counted where the connections are
// accepted, so that they are let in in the order they came.
class ConnectionThreads final : public httplib::TaskQueue {
 public:
  explicit ConnectionThreads(std::size_t limit) : limit_(limit) {}

  void enqueue(std::function<void()> job) override {
    std::lock_guard lock(mutex_);
    JoinFinished();
    if (threads_.size() >= limit_) return Refuse(job);
    const std::uint64_t id = nextId_++;
    try {
      threads_.emplace(id, std::thread([this, id, job] {
                         job();
                         std::lock_guard done(mutex_);
                         finished_.push_back(id);
                       }));
    } catch (const std::system_error&) {
      Refuse(job);
    }
  }

  void shutdown() override {
    std::map<std::uint64_t, std::thread> running;
    {
      std::lock_guard lock(mutex_);
      running.swap(threads_);
      finished_.clear();
    }
    for (auto& [id, thread] : running) thread.join();
  }

 private:
  void JoinFinished() {
    for (const std::uint64_t id : finished_) {
      const auto thread = threads_.find(id);
      if (thread == threads_.end()) continue;
      thread->second.join();
      threads_.erase(thread);
    }
    finished_.clear();
  }

  static void Refuse(const std::function<void()>& job) {
    refusingConnection = true;
    job();
    refusingConnection = false;
  }

  const std::size_t limit_;
  std::mutex mutex_;
  std::map<std::uint64_t, std::thread> threads_;
  std::vector<std::uint64_t> finished_;
  std::uint64_t nextId_ = 0;
};

}  // namespace

TimedHttpServer::TimedHttpServer(ConnectionLimits limits) : limits_(limits) {
  stopEvent_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  new_task_queue = [this] { return new ConnectionThreads(limits_.connections); };
  // Only what the answers' Keep-Alive header says; the wait itself is ours.
  set_keep_alive_timeout(std::chrono::ceil<std::chrono::seconds>(limits_.idle).count());
}

TimedHttpServer::~TimedHttpServer() {
  Shutdown();
  if (stopEvent_ >= 0) ::close(stopEvent_);
}

int TimedHttpServer::Start(const std::string& host, int port) {
  if (listener_.joinable()) return port_;
  port_ = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : 0);
  if (port_ <= 0) return port_ = 0;
  // The library listens with a backlog of 5: a burst of clients would find
  // the queue full and wait a second for their retry.
  ::listen(svr_sock_.load(), SOMAXCONN);
  finished_ = false;
  listener_ = std::thread([this] {
    listen_after_bind();
    finished_ = true;
  });
  // A stop before the loop runs would be lost; wait until it does.
  while (!is_running() && !finished_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (finished_) {
    listener_.join();
    return port_ = 0;
  }
  return port_;
}

void TimedHttpServer::Shutdown() {
  if (!listener_.joinable()) return;
  if (stopEvent_ >= 0) ::eventfd_write(stopEvent_, 1);
  stop();
  listener_.join();
  // Ready for another start.
  eventfd_t signalled = 0;
  if (stopEvent_ >= 0) ::eventfd_read(stopEvent_, &signalled);
  port_ = 0;
}

bool TimedHttpServer::process_and_close_socket(socket_t sock) {
  if (refusingConnection) {
    ::close(sock);
    return false;
  }
  DeadlineStream stream(sock, stopEvent_, limits_);
  auto wait = limits_.head;
  for (std::size_t left = keep_alive_max_count_; left > 0 && stream.AwaitRequest(wait); --left) {
    bool clientCloses = false;
    const bool answered = process_request(
        stream, left == 1, clientCloses,
        [&stream](httplib::Request& request) { stream.BeginBody(AnnouncedBody(request)); });
    if (!answered || clientCloses || !stream.BodyComplete()) break;
    wait = limits_.idle;
  }
  stream.Close();
  return true;
}

}  // namespace kz::card
