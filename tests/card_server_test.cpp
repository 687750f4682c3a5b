/*
 * Runs a local HTTP server that presents a folder as a card. It lists folders in the card's text
 * format, serves files by UTF-8 name, stores multipart uploads into the folder that the last
 * upload.cgi GET named, and keeps every path under its root. The tests use the shared HTTP client
 * and raw loopback sockets from ConnectTo, SendAll and ReadSome; these also play slow, idle and
 * oversized clients to check the connection limits. Other tests cover log escaping, folder set-up,
 * path resolution and multipart parsing, and the last spawns the standalone program and stops it
 * with SIGTERM.
 */
#include "kzcard/card_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "dialogs/link_failure_box.h"
#include "fakes/temp_folder.h"
#include "kzcard/card_files.h"
#include "kzcard/card_init.h"
#include "link/flashair.h"
#include "platform/http_client.h"
#include "ui/messages.h"

// environ is handed to posix_spawn, so the child program gets this process's environment.
extern char** environ;

namespace kz::card {
namespace {

using testing::TempFolder;

// A blocking TCP connection to the card on loopback; -1 when it fails.
int ConnectTo(int port) {
  // SOCK_CLOEXEC keeps these sockets from being inherited by the program spawned in the last test.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of SIGPIPE, so a
    // connection the card cut shows up as false. send may take only part of the data, hence the
    // loop.
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// What arrives on `fd` until `until` has arrived, the connection ends, or
// 10 s pass (a guard against hanging, not a timing check).
std::string ReadSome(int fd, std::string_view until) {
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char buffer[4096];
  while (received.find(until) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    // poll waits at most the time left. A timeout, an error or a passed deadline ends the loop
    // with whatever has arrived.
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    // 0 means the peer closed the connection.
    if (got <= 0) break;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return received;
}

// Sends `opening` and takes its answer up to `answered` (none: the opening
// is no whole request), then sends `piece` every 100 ms until the card ends
// the connection (an answer counts: the card closes after it). How long the
// connection lasted after the opening, or nullopt when it was still open
// after 10 s.
std::optional<std::chrono::milliseconds> Dribble(int port, const std::string& opening,
                                                 const std::string& answered,
                                                 const std::string& piece) {
  const int fd = ConnectTo(port);
  if (fd < 0 || !SendAll(fd, opening)) return std::nullopt;
  // When the opening is a whole request, its answer must arrive first. The clock then starts after
  // the answer, so the idle limit is measured from it.
  if (!answered.empty() && ReadSome(fd, answered).find(answered) == std::string::npos)
    return std::nullopt;
  const auto start = std::chrono::steady_clock::now();
  std::optional<std::chrono::milliseconds> lasted;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    pollfd ready{fd, POLLIN, 0};
    // Any readiness counts as the card acting, whether data, end of stream or error, since the
    // card either answers and closes or just closes. Otherwise `piece` is sent and the next 100 ms
    // wait begins; an empty piece keeps the client silent.
    if (::poll(&ready, 1, 100) != 0) {
      lasted = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      break;
    }
    if (!piece.empty()) SendAll(fd, piece);
  }
  ::close(fd);
  return lasted;
}

// Clients that each send a piece a second: half of them a header line, the
// others a byte of an announced upload. One the card cuts, or answers,
// connects again, so that all of them stay connected for the whole run.
class SlowClients {
 public:
  SlowClients(int port, int count) : port_(port) {
    // Even indices send header lines and odd ones send body bytes. All of them connect before the
    // thread starts, so AllConnected can be checked at once.
    for (int i = 0; i < count; ++i) clients_.push_back({i % 2 == 0, -1});
    for (Client& client : clients_) Connect(client);
    thread_ = std::thread([this] { Run(); });
  }
  ~SlowClients() {
    {
      // stop_ is set under the mutex, so the waiting thread cannot miss it between checking the
      // predicate and waiting.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    for (const Client& client : clients_)
      if (client.fd >= 0) ::close(client.fd);
  }

  bool AllConnected() const {
    return std::all_of(clients_.begin(), clients_.end(), [](const Client& c) { return c.fd >= 0; });
  }

 private:
  struct Client {
    bool header;  // else a body
    int fd;
  };

  void Connect(Client& client) {
    // A reconnect closes the old descriptor first. The header opening lacks the blank line, and
    // the body opening announces 100000 bytes, so neither request ever completes.
    if (client.fd >= 0) ::close(client.fd);
    client.fd = ConnectTo(port_);
    const std::string opening =
        client.header ? "GET /ADDON/SERVO.LOG HTTP/1.1\r\nHost: card\r\n"
                      : "POST /upload.cgi HTTP/1.1\r\nHost: card\r\nContent-Type: "
                        "multipart/form-data; boundary=x\r\nContent-Length: 100000\r\n\r\n";
    if (client.fd >= 0) SendAll(client.fd, opening);
  }

  void Run() {
    std::unique_lock lock(mutex_);
    // Wakes once a second, or at once when stopped. The lock is held through each round, and the
    // destructor waits for the round to finish.
    while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) {
      for (Client& client : clients_) {
        char byte;
        // A non-blocking peek returns data or 0 once the card has answered or closed. Only EAGAIN
        // or EWOULDBLOCK means the connection is still open and waiting.
        const ssize_t pending = ::recv(client.fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        const bool ended = pending >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        // A failed send also counts as a cut and reconnects.
        if (ended || !SendAll(client.fd, client.header ? "X-Slow: 1\r\n" : "x")) Connect(client);
      }
    }
  }

  const int port_;
  std::vector<Client> clients_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

// 2024-05-17 13:45:30 local time: FAT date (44 << 9) | (5 << 5) | 17 and
// time (13 << 11) | (45 << 5) | (30 / 2).
constexpr const char* kStampDate = "22705";
constexpr const char* kStampTime = "28079";

// Sets the access and modification times to the local time described above, so the listing's date
// and time fields are fixed. tm_isdst of -1 lets mktime settle daylight saving.
void Stamp(const std::string& path) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 17;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 30;
  local.tm_isdst = -1;
  const timespec when{std::mktime(&local), 0};
  const timespec times[2] = {when, when};
  // The ASSERT returns only from Stamp, so the caller goes on even when it fails.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A card holding ADDON/SERVO.LOG, ADDON/サーボ01.LOG and STARTUP.XML.
class CardServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder.Path("ADDON"));
    // SERVO.LOG and サーボ01.LOG hold 128 bytes of 0x01, and STARTUP.XML holds 5. These sizes appear
    // in the listing test.
    for (const auto& [name, size] :
         {std::pair{"ADDON/SERVO.LOG", 128}, {"ADDON/サーボ01.LOG", 128}, {"STARTUP.XML", 5}})
      Stamp(folder.Write(name, std::string(static_cast<std::size_t>(size), '\x01')));
    // The folder is stamped after its files are written, since writing them changes its time.
    Stamp(folder.Path("ADDON"));
    port = server.Start();
    ASSERT_NE(port, 0);
  }

  // Status and body of a GET of `path`.
  std::pair<long, std::string> Get(const std::string& path) {
    std::string body;
    // A request with no answer fails the expectation but still returns the status and body the
    // client holds.
    const HttpResult result =
        HttpGet("http://127.0.0.1:" + std::to_string(port) + "/" + path, body, 1 << 20);
    EXPECT_TRUE(result.answered) << result.error;
    return {result.status, body};
  }

  FlashAirCard Card() { return FlashAirCard{"127.0.0.1:" + std::to_string(port)}; }

  TempFolder folder;
  CardServer server{folder.path()};
  int port = 0;
};

TEST_F(CardServerTest, ListsFoldersAsTheCardWritesThem) {
  // Each line is folder, name, size, attribute, date and time. Root entries have an empty folder
  // field, ADDON has size 0 and attribute 16, and files have attribute 32.
  const std::string stamp = std::string(",") + kStampDate + "," + kStampTime + "\r\n";
  const std::pair<long, std::string> root{
      200, "WLANSD_FILELIST\r\n,ADDON,0,16" + stamp + ",STARTUP.XML,5,32" + stamp};
  EXPECT_EQ(Get("command.cgi?op=100&DIR=/"), root);
  EXPECT_EQ(Get("command.cgi?op=100&DIR=/ADDON"),
            (std::pair<long, std::string>{200, "WLANSD_FILELIST\r\n/ADDON,SERVO.LOG,128,32" +
                                                   stamp + "/ADDON,サーボ01.LOG,128,32" + stamp}));
  EXPECT_EQ(Get("command.cgi?op=100&DIR=/NOFOLDER").first, 404);
  EXPECT_EQ(Get("command.cgi?op=100&DIR=/STARTUP.XML").first, 404) << "a file is no folder";
}

TEST_F(CardServerTest, ServesCardFilesByTheirUtf8Names) {
  EXPECT_EQ(Get("ADDON/SERVO.LOG"), (std::pair<long, std::string>{200, std::string(128, '\x01')}));
  // The servo log import asks for サーボ01.LOG percent-encoded.
  EXPECT_EQ(Get("ADDON/%E3%82%B5%E3%83%BC%E3%83%9C01.LOG").second, std::string(128, '\x01'));
  EXPECT_EQ(Get("ADDON/MISSING.LOG").first, 404);
  EXPECT_EQ(Get("ADDON").first, 404) << "a folder is not a file";
}

TEST_F(CardServerTest, StoresUploadsInTheFolderTheGetNamed) {
  // The upload folder stays what the last preparing GET set, as on the card.
  EXPECT_EQ(Get("upload.cgi?WRITEPROTECT=OFF&UPDIR=/ADDON").second, "SUCCESS");
  // The upload lands in ADDON because the previous GET named it. The next GET switches to the
  // root.
  EXPECT_TRUE(FlashAirPost(Card(), "CAPTURE.LOG", "one"));
  EXPECT_EQ(folder.Read("ADDON/CAPTURE.LOG"), "one");
  EXPECT_EQ(Get("upload.cgi?UPDIR=/").second, "SUCCESS");
  EXPECT_TRUE(FlashAirPost(Card(), "ROOT.LOG", "two"));
  EXPECT_EQ(folder.Read("ROOT.LOG"), "two");
}

TEST_F(CardServerTest, AnswersErrorWhenItCannotStoreTheFile) {
  std::filesystem::create_directory(folder.Path("ADDON/TAKEN.LOG"));
  struct Case {
    std::string updir;
    std::string name;
  };
  const Case cases[] = {
      {"/ADDON", "TAKEN.LOG"},      // a folder has that name
      {"/ADDON", "../ESCAPE.LOG"},  // names never leave the folder
      {"/ADDON", ""},
      {"/ADDON", "\x83\x54\x81\x5B.LOG"},  // not UTF-8 (Shift_JIS)
      {"/NOFOLDER", "SERVO.LOG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.updir + " " + c.name);
    // The UPDIR GET succeeds even for a folder that does not exist, so each failure shows only at
    // the POST.
    EXPECT_EQ(Get("upload.cgi?UPDIR=" + c.updir).second, "SUCCESS");
    const LinkResult result = FlashAirPost(Card(), c.name, "data");
    ASSERT_FALSE(result);
    EXPECT_EQ(BoxFor(result.failure()).messageId, kMsgFlashAirFailed);
  }
  // The traversal name must not have created a file above ADDON.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("ESCAPE.LOG")));
  // An UPDIR that leaves the root is refused by the GET itself, unlike a folder that is merely
  // missing.
  EXPECT_EQ(Get("upload.cgi?UPDIR=/../outside").second, "ERROR");
}

TEST_F(CardServerTest, FollowsNoSymbolicLinkAndServesNoFifo) {
  namespace fs = std::filesystem;
  TempFolder outside;
  outside.Write("SECRET.TXT", "secret");
  // There are links leading out of the root to a file, to a folder, and to a file an upload would
  // overwrite. There is also a FIFO, which opening for reading blocks on until a writer appears.
  fs::create_symlink(outside.Path("SECRET.TXT"), folder.Path("ADDON/LINK.LOG"));
  fs::create_symlink(outside.path(), folder.Path("LINKDIR"));
  fs::create_symlink(outside.Path("SECRET.TXT"), folder.Path("ADDON/REMOTE.LOG"));
  ASSERT_EQ(::mkfifo(folder.Path("ADDON/FIFO.LOG").c_str(), 0644), 0);

  for (const char* path : {"ADDON/LINK.LOG", "LINKDIR/SECRET.TXT", "ADDON/FIFO.LOG"})
    EXPECT_EQ(Get(path).first, 404) << path;
  EXPECT_EQ(Get("command.cgi?op=100&DIR=/LINKDIR").first, 404);
  const std::string listing = Get("command.cgi?op=100&DIR=/ADDON").second;
  EXPECT_EQ(listing.find("LINK.LOG"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("FIFO.LOG"), std::string::npos) << listing;
  EXPECT_EQ(Get("command.cgi?op=100&DIR=/").second.find("LINKDIR"), std::string::npos);

  // Nothing is stored through a link: not into a linked folder, not over a link.
  EXPECT_EQ(Get("upload.cgi?UPDIR=/LINKDIR").second, "SUCCESS");
  EXPECT_FALSE(FlashAirPost(Card(), "NEW.LOG", "data"));
  EXPECT_EQ(Get("upload.cgi?UPDIR=/ADDON").second, "SUCCESS");
  EXPECT_FALSE(FlashAirPost(Card(), "REMOTE.LOG", "data"));
  EXPECT_FALSE(FlashAirPost(Card(), "FIFO.LOG", "data"));
  EXPECT_FALSE(fs::exists(outside.Path("NEW.LOG")));
  EXPECT_EQ(outside.Read("SECRET.TXT"), "secret");
  // REMOTE.LOG must still be a link, so the upload neither replaced it nor wrote through it.
  EXPECT_TRUE(fs::is_symlink(folder.Path("ADDON/REMOTE.LOG")));
  // An ordinary upload beside them still works, and leaves no temporary file.
  EXPECT_TRUE(FlashAirPost(Card(), "SERVO.LOG", "fresh"));
  EXPECT_EQ(folder.Read("ADDON/SERVO.LOG"), "fresh");
  // Runs after the refused uploads as well, so none of them left a file starting with .kzcard in
  // ADDON.
  for (const auto& entry : fs::directory_iterator(folder.Path("ADDON")))
    EXPECT_EQ(entry.path().filename().string().rfind(".kzcard", 0), std::string::npos);
}

TEST_F(CardServerTest, AnUploadBeyondTheLimitIsRefusedAndNotStored) {
  EXPECT_EQ(Get("upload.cgi?UPDIR=/ADDON").second, "SUCCESS");
  // 17 MiB is over the 16777216-byte limit reported in the request log test below. The refusal
  // comes back as HTTP 413 and nothing is written.
  const LinkResult result = FlashAirPost(Card(), "BIG.BIN", std::string(17 * 1024 * 1024, 'x'));
  ASSERT_FALSE(result);
  EXPECT_EQ(BoxFor(result.failure()).messageId, kMsgFlashAirFailed);
  EXPECT_EQ(result.failure().details, "HTTP 413");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("ADDON/BIG.BIN")));
}

TEST_F(CardServerTest, IdleConnectionsDoNotKeepItFromAnswering) {
  // Connections that say nothing, or stop in the middle of a request line.
  std::vector<int> idle;
  // 24 connections, half silent and half stopped inside a request line, all kept open until the
  // end of the test.
  for (int i = 0; i < 24; ++i) {
    const int fd = ConnectTo(port);
    ASSERT_GE(fd, 0);
    if (i % 2 == 1) ::send(fd, "GET /ADD", 8, MSG_NOSIGNAL);
    idle.push_back(fd);
  }
  const auto start = std::chrono::steady_clock::now();
  // The upload, including its preparing GET, must finish while all 24 connections are still open.
  EXPECT_TRUE(FlashAirUpload(Card(), "SERVO.LOG", std::string(128, '\0')));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0) << "a generous bound: idle clients once held every thread for 5 s each";
  for (int fd : idle) ::close(fd);
}

TEST_F(CardServerTest, SlowClientsDoNotStarveAWorkingClient) {
  // 200 clients each sending a header line, or a byte of an announced body,
  // once a second; each one the card cuts connects again.
  SlowClients slow(port, 200);
  ASSERT_TRUE(slow.AllConnected());
  std::chrono::duration<double> slowest{0};
  // Twice: right after they connected, and once they have sent more.
  for (const auto pause : {std::chrono::milliseconds(1200), std::chrono::milliseconds(1500)}) {
    std::this_thread::sleep_for(pause);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(FlashAirUpload(Card(), "SERVO.LOG", std::string(128, '\2')));
    EXPECT_EQ(Get("command.cgi?op=100&DIR=/ADDON").first, 200);
    slowest =
        std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start));
  }
  EXPECT_EQ(folder.Read("ADDON/SERVO.LOG"), std::string(128, '\2'));
  // A generous bound for a loaded machine; the figure itself is printed.
  EXPECT_LT(slowest.count(), 10.0);
  std::cout << "working client beside 200 slow ones: slowest upload and listing "
            << static_cast<int>(slowest.count() * 1000) << " ms\n";
}

TEST(CardServerLimits, SlowHeadsBodiesAndIdleConnectionsAreEnded) {
  using std::chrono::milliseconds;
  // Short limits make the cases end within a second or two: 800 ms for the head and for a body,
  // and 400 ms idle after an answer.
  ConnectionLimits limits;
  limits.head = milliseconds(800);
  limits.body = milliseconds(800);
  limits.idle = milliseconds(400);
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("ADDON"));
  folder.Write("ADDON/SERVO.LOG", "pose");
  // The empty braces leave the request callback unset.
  CardServer server(folder.path(), {}, limits);
  const int port = server.Start();
  ASSERT_NE(port, 0);

  const std::string get = "GET /ADDON/SERVO.LOG HTTP/1.1\r\nHost: card\r\n\r\n";
  // Announces 1000 body bytes. The body case sends one byte per 100 ms, about 8 by the 800 ms
  // limit, so the body never completes.
  const std::string post =
      "POST /upload.cgi HTTP/1.1\r\nHost: card\r\nContent-Type: multipart/form-data; "
      "boundary=x\r\nContent-Length: 1000\r\n\r\n";
  struct Case {
    const char* what;
    std::string opening;   // sent at once
    std::string answered;  // the end of the opening's answer, when it is a whole request
    std::string piece;     // then sent every 100 ms until the card ends the connection
    milliseconds limit;    // the card ends it no sooner than this
  };
  const Case cases[] = {
      {"silent", "", "", "", limits.head},
      {"a header line at a time", "GET /ADDON/SERVO.LOG HTTP/1.1\r\n", "", "X-Slow: 1\r\n",
       limits.head},
      {"a byte of the body at a time", post, "", "x", limits.body},
      {"silent after an answer", get, "pose", "", limits.idle},
  };
  std::vector<std::future<std::optional<milliseconds>>> ends;
  // All four cases run at once on their own threads, so the total wait is the longest limit rather
  // than the sum.
  for (const Case& c : cases)
    ends.push_back(std::async(
        std::launch::async, [&c, port] { return Dribble(port, c.opening, c.answered, c.piece); }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto lasted = ends[i].get();
    ASSERT_TRUE(lasted) << "still open after 10 s";
    // Less a little: the card's clock starts when it takes the connection.
    EXPECT_GE(*lasted, cases[i].limit - milliseconds(50));
  }

  // A client that keeps to the limits is served on one connection.
  const int fd = ConnectTo(port);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(SendAll(fd, get));
    const std::string answer = ReadSome(fd, "pose");
    // rfind at position 0 checks that the answer starts with the 200 status line.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
  }
  ::close(fd);
}

TEST(CardServerLimits, StopEndsConnectionsUnderWay) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("ADDON"));
  CardServer server(folder.path());
  const int port = server.Start();
  ASSERT_NE(port, 0);
  // The silent connection stays open through Stop, alongside the trickling upload.
  const int silent = ConnectTo(port);
  // An upload whose body comes a byte every 100 ms: well within its limit
  // for the next 20 s.
  const int upload = ConnectTo(port);
  ASSERT_TRUE(SendAll(upload,
                      "POST /upload.cgi HTTP/1.1\r\nHost: card\r\nContent-Type: "
                      "multipart/form-data; boundary=x\r\nContent-Length: 100000\r\n\r\n"));
  std::atomic<bool> stopped{false};
  // It gives up after 15 s, so that a card that waits for it still stops.
  std::thread trickle([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!stopped && std::chrono::steady_clock::now() < end && SendAll(upload, "x"))
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  });
  // The pause lets the server accept both connections and start reading the upload body before
  // Stop is called.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = std::chrono::steady_clock::now();
  server.Stop();
  const auto took = std::chrono::steady_clock::now() - start;
  // stopped is set only after Stop returns, so the trickle keeps sending through the whole of Stop
  // unless its send fails first.
  stopped = true;
  trickle.join();
  EXPECT_LT(took, std::chrono::seconds(10)) << "a generous bound: the body had 20 s";
  ::close(silent);
  ::close(upload);
}

TEST(CardServerLimits, ConnectionsBeyondTheLimitAreClosedAtOnce) {
  ConnectionLimits limits;
  limits.connections = 3;
  TempFolder folder;
  folder.Write("STARTUP.XML", "setup");
  CardServer server(folder.path(), {}, limits);
  const int port = server.Start();
  ASSERT_NE(port, 0);
  std::vector<int> held;
  // Three silent connections fill the limit of 3.
  for (int i = 0; i < 3; ++i) held.push_back(ConnectTo(port));
  const std::string get = "GET /STARTUP.XML HTTP/1.1\r\nHost: card\r\n\r\n";
  const int refused = ConnectTo(port);
  ASSERT_TRUE(SendAll(refused, get));
  // ReadSome ends at end of stream, so an empty result means the fourth connection was closed
  // without a single byte.
  EXPECT_EQ(ReadSome(refused, "setup"), "") << "closed without an answer";
  ::close(refused);

  // Once one of them has gone, a new client is served.
  ::close(held.back());
  held.pop_back();
  std::string answer;
  // Retries up to 100 times with 50 ms pauses, since the server may not have noticed the closed
  // connection yet.
  for (int attempt = 0; attempt < 100 && answer.empty(); ++attempt) {
    const int fd = ConnectTo(port);
    SendAll(fd, get);
    answer = ReadSome(fd, "setup");
    ::close(fd);
    if (answer.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(answer.find("setup"), std::string::npos) << answer;
  for (int fd : held) ::close(fd);
}

TEST(CardServerLimits, BodiesTheCardDoesNotTakeAreRefusedBeforeTheyAreRead) {
  // The callback runs on server threads, so the list of seen requests is guarded by a mutex.
  std::vector<CardRequest> seen;
  std::mutex seenMutex;
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("ADDON"));
  CardServer server(folder.path(), [&](const CardRequest& request) {
    std::lock_guard lock(seenMutex);
    seen.push_back(request);
  });
  const int port = server.Start();
  ASSERT_NE(port, 0);

  const std::string upload =
      "POST /upload.cgi HTTP/1.1\r\nHost: card\r\nContent-Type: multipart/form-data; "
      "boundary=x\r\nContent-Length: 1000000000000\r\n";
  struct Case {
    const char* what;
    std::string head;
    int status;
  };
  // An oversized upload gets 413, with or without Expect: 100-continue. A PUT and a chunked POST
  // to a file path get 404. Each answer must come before the body is read.
  const Case cases[] = {
      {"an upload of 10^12 bytes", upload + "\r\n", 413},
      {"one that waits for 100 Continue", upload + "Expect: 100-continue\r\n\r\n", 413},
      {"a PUT",
       "PUT /ADDON/SERVO.LOG HTTP/1.1\r\nHost: card\r\nContent-Length: 1000000000000\r\n\r\n", 404},
      {"a chunked POST elsewhere",
       "POST /ADDON/SERVO.LOG HTTP/1.1\r\nHost: card\r\nTransfer-Encoding: chunked\r\n\r\n"
       "FFFFFFFF\r\n",
       404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int fd = ConnectTo(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, c.head));
    // The body keeps coming, as fast as the card takes it, until the card
    // ends the connection or 128 MiB have gone.
    std::atomic<std::size_t> sent{0};
    std::thread body([fd, &sent] {
      const std::string piece(64 * 1024, 'x');
      // 128u << 20 is 128 MiB. The thread stops earlier once send fails, after the card closes or
      // the socket is shut down.
      while (sent < (128u << 20)) {
        const ssize_t n = ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
    });
    const std::string answer = ReadSome(fd, "\r\n\r\n");
    ::shutdown(fd, SHUT_RDWR);  // ends the sender if it is still at it
    body.join();
    ::close(fd);
    EXPECT_EQ(answer.rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    // Socket buffers and a short drain at most: nowhere near the whole body.
    EXPECT_LT(sent.load(), 64u << 20);
  }
  std::lock_guard lock(seenMutex);
  // Each case reaches the callback once. The first carries status 413 and a note giving the byte
  // limit.
  ASSERT_EQ(seen.size(), std::size(cases));
  EXPECT_EQ(seen[0].status, 413);
  EXPECT_EQ(seen[0].note, "not stored: more than 16777216 bytes");
  // None of the refused bodies left a file in ADDON.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path("ADDON")));
}

TEST(CardFiles, TheLogEscapesControlCharacters) {
  const struct {
    std::string text;
    std::string logged;
  } cases[] = {
      {"/ADDON/SERVO.LOG", "/ADDON/SERVO.LOG"},
      {"stored a\nGET /forged 200", "stored a\\x0AGET /forged 200"},
      {"\x1b[2J", "\\x1B[2J"},
      {"a\rb\tc\x7f", "a\\x0Db\\x09c\\x7F"},
      {"back\\slash", "back\\x5Cslash"},
      {"サーボ01.LOG", "サーボ01.LOG"},
  };
  // Control characters and the backslash become \xHH, so a logged text cannot start a new log
  // line. UTF-8 text passes through unchanged.
  for (const auto& c : cases) EXPECT_EQ(EscapeForLog(c.text), c.logged) << c.text;
}

TEST(CardFiles, InitLaysOutAFolderAndKeepsWhatIsThere) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(InitCardFolder(folder.Path("new/card"), error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("new/card/ADDON")));
  const std::string program = "new/card/main5_InitFlag確認補完無し_シーン1固定0415_test2.KM4";
  const std::string text = folder.Read(program);
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text.size(), 78087u) << "not the stock program's size";
  // A second init keeps a file that is already there instead of rewriting it.
  folder.Write(program, "the user's own program");
  ASSERT_TRUE(InitCardFolder(folder.Path("new/card"), error)) << error;
  EXPECT_EQ(folder.Read(program), "the user's own program");
  folder.Write("file", "x");
  // A path that is a regular file cannot be laid out as a folder, so the call fails and fills
  // error.
  EXPECT_FALSE(InitCardFolder(folder.Path("file"), error));
  EXPECT_FALSE(error.empty());
}

TEST(CardFiles, CardPathsStayUnderTheRoot) {
  const std::filesystem::path root = "/card";
  // Leading and trailing slashes are dropped, and / alone resolves to the root.
  EXPECT_EQ(ResolveCardPath(root, "ADDON/SERVO.LOG"), root / "ADDON" / "SERVO.LOG");
  EXPECT_EQ(ResolveCardPath(root, "/ADDON/"), root / "ADDON");
  EXPECT_EQ(ResolveCardPath(root, "/"), root);
  // Any .. or . segment, a backslash or a control character is refused outright, even where the
  // result could still be computed.
  for (const char* outside : {"..", "/ADDON/../..", "./ADDON", "ADDON\\..\\x", "a\nb"})
    EXPECT_EQ(ResolveCardPath(root, outside), std::nullopt) << outside;
}

TEST(CardFiles, ReadsTheEditorsBodyAndAPlainMultipartBody) {
  // The body has a second --==== line after the disposition header and before the blank line.
  // Parsing must still give A.LOG with da\r\nta, inner CRLF kept.
  const std::string editors =
      "--====\r\nContent-Disposition: form-data; name=\"upload.cgi\";filename=\"A.LOG\"\r\n"
      "--====\r\n\r\nda\r\nta\r\n--====--\r\n";
  const std::string plain =
      "--xyz\r\nContent-Disposition: form-data; name=\"file\"; filename=\"B.LOG\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\nbytes\r\n--xyz--\r\n";
  struct Case {
    std::string type;
    std::string body;
    std::optional<std::pair<std::string, std::string>> file;
  };
  // The boundary may be quoted. A wrong boundary, a type that is not multipart, or a body 12 bytes
  // short, which removes exactly \r\n--====--\r\n, all give no file.
  const Case cases[] = {
      {"multipart/form-data;boundary====", editors, std::pair{"A.LOG", "da\r\nta"}},
      {"multipart/form-data; boundary=\"xyz\"", plain, std::pair{"B.LOG", "bytes"}},
      {"multipart/form-data;boundary=other", editors, std::nullopt},
      {"text/plain", editors, std::nullopt},
      {"multipart/form-data;boundary====", editors.substr(0, editors.size() - 12), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const auto file = ParseUpload(c.type, c.body);
    ASSERT_EQ(file.has_value(), c.file.has_value());
    if (file) {
      EXPECT_EQ(std::pair(file->name, file->data), *c.file);
    }
  }
}

// Reads what the child writes until a line containing `text` has arrived.
bool ReadUntil(int fd, std::string& output, std::string_view text) {
  char buffer[512];
  while (output.find(text) == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 20000) <= 0) return false;  // a guard against hanging, not a timing check
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  // True only once a newline follows the text, so the whole line is in output.
  return output.find('\n', output.find(text)) != std::string::npos;
}

TEST(KzcardProgram, ServesAFolderUntilItIsStopped) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("ADDON"));
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child writes its stdout into the pipe, and its copy of the read end is closed so only the
  // parent holds it.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // --port 0 asks for any free port, which the child then prints in its URL.
  std::string program = KZ_CARD_PATH, root = folder.path(), option = "--port", any = "0";
  char* argv[] = {program.data(), root.data(), option.data(), any.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, KZ_CARD_PATH, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  std::string output;
  const bool started = ReadUntil(out[0], output, "http://127.0.0.1:");
  if (started) {
    // 17 is the length of the URL prefix. stoi reads the port digits after it and stops at the
    // slash.
    const std::size_t at = output.find("http://127.0.0.1:") + 17;
    const std::string host = "127.0.0.1:" + std::to_string(std::stoi(output.substr(at)));
    // The printed line must be exactly the URL with that port and a trailing slash.
    EXPECT_EQ(output.substr(at - 17, output.find('\n') - at + 17), "http://" + host + "/");
    EXPECT_TRUE(FlashAirUpload(FlashAirCard{host}, "SERVO.LOG", std::string(128, '\0')));
    EXPECT_EQ(folder.Read("ADDON/SERVO.LOG"), std::string(128, '\0'));
    // The child logs each request with its status, and the test waits for the upload's line.
    EXPECT_TRUE(ReadUntil(out[0], output, "POST /upload.cgi 200")) << output;
  }
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(out[0]);
  // The child is stopped before this assertion, so it never outlives a failed start.
  ASSERT_TRUE(started) << output;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stops cleanly on SIGTERM";
  // The upload first sends the preparing GET that names ADDON, and the child's log must show it
  // answered 200.
  EXPECT_NE(output.find("GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=/ADDON 200"), std::string::npos)
      << output;
}

}  // namespace
}  // namespace kz::card
