#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

namespace kz::card {

// How long a client may take over each part of a request, and how many
// clients may be connected at once.
struct ConnectionLimits {
  // The request line and headers, from the moment the server waits for them.
  std::chrono::milliseconds head{5000};
  // The body, from the end of the head.
  std::chrono::milliseconds body{20000};
  // The wait for the next request on a kept connection.
  std::chrono::milliseconds idle{1000};
  // Each piece of an answer, for the client to take.
  std::chrono::milliseconds write{5000};
  // Connections beyond this are closed at once: far more than the editor
  // ever opens, and well below the 1024 descriptors the library can handle.
  std::size_t connections = 512;
};

// An httplib server that gives every connection a thread of its own and the
// limits above. The library's own read time-out starts anew with every
// byte, and its pool has a fixed number of threads: clients sending a header
// line a second would hold every thread for as long as they liked. Here a
// slow or silent client holds only its own connection, and only until its
// limit.
class TimedHttpServer : public httplib::Server {
 public:
  explicit TimedHttpServer(ConnectionLimits limits = {});
  ~TimedHttpServer() override;
  TimedHttpServer(const TimedHttpServer&) = delete;
  TimedHttpServer& operator=(const TimedHttpServer&) = delete;

  // Listens on `host`:`port` (0: any free port) in a thread of its own,
  // with a backlog that takes a burst of connections. Returns the port, 0
  // when it cannot listen.
  int Start(const std::string& host, int port);

  // Stops accepting and ends every connection: one under way ends where
  // it next has to wait for its client. Returns once all have ended.
  void Shutdown();

 private:
  bool process_and_close_socket(socket_t sock) override;

  const ConnectionLimits limits_;
  // Readable once Shutdown has begun: wakes every connection waiting for
  // its client.
  int stopEvent_ = -1;
  std::thread listener_;
  std::atomic<bool> finished_{false};
  int port_ = 0;
};

}  // namespace kz::card
