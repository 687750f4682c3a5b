// The FlashAir link against cards that misbehave: silent, slow, endless,
// cut short, redirecting, answering with the wrong status; and against
// addresses that are no card's.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "dialogs/link_failure_box.h"
#include "fakes/loopback_server.h"
#include "fakes/scoped_env.h"
#include "fakes/temp_folder.h"
#include "kzcard/card_server.h"
#include "link/card_host.h"
#include "link/flashair.h"
#include "platform/http_client.h"
#include "platform/text_encoding.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Builds the text expected in a box's arguments: message kind formatted with the status number as
// its one argument; kinds without a status take the default 0.
std::string KindText(int kind, int status = 0) {
  return FormatMessage(kind, {std::to_string(status)});
}

// Uses steady_clock, so a change of the wall clock during a request cannot distort the time
// measured.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sends `bytes` one at a time, `gap` apart, until told to stop.
CannedCard::Writer Trickle(std::string bytes, std::chrono::milliseconds gap) {
  // bytes and gap are captured by value, so the writer stays valid after Trickle returns.
  // MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE, and a failed send
  // or a set stopping flag ends the loop.
  return [bytes, gap](int client, const CannedCard::Request&, const std::atomic<bool>& stopping) {
    for (char c : bytes) {
      if (stopping || ::send(client, &c, 1, MSG_NOSIGNAL) != 1) return;
      std::this_thread::sleep_for(gap);
    }
  };
}

TEST(HttpLimitsTest, ACardThatAnswersTooSlowlyIsGivenUpOnAtTheOverallLimit) {
  // One byte every 200 ms never trips the stall limit; only the overall one ends it.
  CannedCard slow(
      Trickle(CannedCard::Reply(200, std::string(1000, 'x')), std::chrono::milliseconds(200)));
  std::string body;
  // The reply is over a thousand bytes; sent one byte every 200 ms it would take more than 200
  // seconds, so finishing under 8 seconds shows the request was ended early.
  const auto start = Clock::now();
  const HttpResult result =
      HttpGet("http://" + slow.host() + "/STARTUP.XML", body, 24000, HttpLimits{5, 10, 2});
  EXPECT_LT(SecondsSince(start), 8.0);
  EXPECT_FALSE(result.answered);
  EXPECT_EQ(result.failure, HttpFailure::kTimedOut);
}

TEST(HttpLimitsTest, AnEndlessAnswerToAnUploadIsCutAndFails) {
  CannedCard endless(
      [](int client, const CannedCard::Request& request, const std::atomic<bool>& stopping) {
        // The GET that prepares the folder gets a normal SUCCESS reply so that the upload reaches
        // its POST; the POST's answer has no Content-Length and is followed by spaces sent until
        // the card is stopped.
        std::string head = request.method == "GET" ? CannedCard::Reply(200, "SUCCESS")
                                                   : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        if (request.method == "GET") return;
        const std::string chunk(4096, ' ');
        while (!stopping && ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
        }
      });
  const auto start = Clock::now();
  const LinkResult result = FlashAirUpload(FlashAirCard{endless.host()}, "SERVO.LOG", "x");
  // Under five seconds despite an answer that never ends shows the client stops reading instead of
  // waiting for the end.
  EXPECT_LT(SecondsSince(start), 5.0) << "the answer is read only as far as a card's word goes";
  ASSERT_FALSE(result);
  EXPECT_EQ(BoxFor(result.failure()).messageId, kMsgFlashAirFailed);
}

TEST(HttpLimitsTest, AbortEndsARequestToASilentCardAtOnceAndRefusesTheNext) {
  // An open port that never answers, so only the abort can end the request.
  LoopbackPort silent(true);
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Called from another thread 300 ms into the request; the request must end well before 1.5
    // seconds.
    AbortHttpRequests();
  });
  std::string body;
  const auto start = Clock::now();
  const HttpResult result = HttpGet("http://" + silent.host() + "/", body, 100);
  // The stopper is joined first, so the abort has surely happened before the results are checked.
  stopper.join();
  EXPECT_LT(SecondsSince(start), 1.5);
  EXPECT_EQ(result.failure, HttpFailure::kAborted);
  // Once aborted, a new request fails at once with kAborted until ResumeHttpRequests is called.
  EXPECT_EQ(HttpGet("http://" + silent.host() + "/", body, 100).failure, HttpFailure::kAborted);
  // Without this call, the aborted state would also make the FlashAirGet below fail.
  ResumeHttpRequests();

  CannedCard card([](const CannedCard::Request&) { return CannedCard::Reply(200, "SUCCESS"); });
  EXPECT_TRUE(FlashAirGet(FlashAirCard{card.host()}, "command.cgi?op=100&DIR=/", body, 16));
}

TEST(FlashAirStatusTest, OnlyStatus200IsAnAnswerAndRedirectsAreNotFollowed) {
  // Where a redirect points: it must see nothing.
  CannedCard elsewhere([](const CannedCard::Request&) { return CannedCard::Reply(200, "x"); });
  // Given to the 301 and 302 cases as their Location header; a client that followed it would leave
  // a request at elsewhere.
  const std::string location = "Location: http://" + elsewhere.host() + "/STARTUP.XML\r\n";
  struct Case {
    int status;
    std::string headers;
  };
  const Case cases[] = {
      {200, ""}, {404, ""}, {204, ""}, {301, location}, {302, location}, {500, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    CannedCard card([&](const CannedCard::Request&) {
      // 204 is sent with an empty body; every other status carries the same ten digits.
      return CannedCard::Reply(c.status, c.status == 204 ? "" : "0123456789", c.headers);
    });
    // Preset so each failure can be seen to empty data instead of leaving stale bytes there.
    std::string data = "stale";
    const LinkResult result = FlashAirFetch(FlashAirCard{card.host()}, "STARTUP.XML", data, 24000);
    EXPECT_EQ(result.ok(), c.status == 200);
    EXPECT_EQ(data, c.status == 200 ? "0123456789" : "");
    if (!result) {
      // Only 404 counts as missing; every failing case was still answered, and its box text
      // carries the status, with "HTTP n" in the details.
      EXPECT_EQ(result.missing(), c.status == 404);
      EXPECT_FALSE(result.unanswered()) << "the card did answer";
      EXPECT_EQ(BoxFor(result.failure()).messageId, kMsgFlashAirFailed);
      EXPECT_EQ(BoxFor(result.failure()).args,
                std::vector<std::string>{KindText(kMsgHttpStatus, c.status)});
      EXPECT_EQ(result.failure().details, "HTTP " + std::to_string(c.status));
    }
    // The same rule for a listing.
    EXPECT_EQ(FlashAirGet(FlashAirCard{card.host()}, "command.cgi?op=100&DIR=/", data, 4096).ok(),
              c.status == 200);
  }
  // elsewhere received nothing, so neither redirect was followed.
  EXPECT_TRUE(elsewhere.requests().empty());
}

TEST(FlashAirStatusTest, ADownloadThatEndsEarlyIsAFailureAndItsBytesAreDropped) {
  // 128 bytes announced, 100 sent, then the connection closes.
  CannedCard cut([](const CannedCard::Request&) {
    // The header announces 128 bytes but only 100 follow before the connection closes.
    return "HTTP/1.1 200 OK\r\nContent-Length: 128\r\nConnection: close\r\n\r\n" +
           std::string(100, '\2');
  });
  std::string data;
  // Both capacities fit the announced length, 129 with room to spare and 128 exactly, so the
  // failure comes from the short body, not from the buffer.
  for (const std::size_t capacity : {129u, 128u}) {
    const LinkResult result =
        FlashAirFetch(FlashAirCard{cut.host()}, "ADDON/CAPTURE.LOG", data, capacity);
    ASSERT_FALSE(result);
    // The 100 bytes that did arrive are dropped, not kept as a partial file.
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(BoxFor(result.failure()).args, std::vector<std::string>{KindText(kMsgHttpCutShort)});
    EXPECT_FALSE(result.failure().details.empty());
  }
}

TEST(CardHostTest, AHostNameOrAnAddressWithAnOptionalPortAndNothingElse) {
  const struct {
    const char* host;
    bool valid;
  } cases[] = {
      {"flashair", true},
      {"card-1.local", true},
      {"127.0.0.1:8080", true},
      {"192.168.0.1", true},
      {"flashair:1", true},
      {"flashair:65535", true},
      {"[::1]:8080", true},
      {"[fe80::1]", true},
      {"", false},
      {"flashair:", false},
      {"flashair:0", false},
      {"flashair:65536", false},
      {"flashair:80a", false},
      {"flashair/ADDON", false},
      {"flashair?x=1", false},
      {"flashair#top", false},
      {"user@flashair", false},
      {"user:pass@flashair", false},
      {"flash air", false},
      {" flashair", false},
      {"http://flashair", false},
      {"-card", false},
      {"card..local", false},
      {"300.1.1.1", false},
      {"1.2.3", false},
      {"[::1", false},
      {"[nohost]", false},
      {"::1", false},
      {"flashair\r\nHost: x", false},
  };
  // Valid hosts are a name, a dotted IPv4 address or a bracketed IPv6 address, with an optional
  // port from 1 to 65535. Anything with a path, query, fragment, user part, scheme, space, leading
  // hyphen, empty label, octet over 255 or a line break that would add a header line is refused.
  for (const auto& c : cases) EXPECT_EQ(IsCardHost(c.host), c.valid) << "\"" << c.host << "\"";
}

TEST(CardHostTest, AnAddressThatIsNoHostIsRefusedBeforeAnyRequest) {
  CannedCard card([](const CannedCard::Request&) { return CannedCard::Reply(200, "SUCCESS"); });
  // Each suffix turns a reachable host into one that IsCardHost refuses.
  for (const std::string suffix : {"/ADDON", "?DIR=/", "#x", " "}) {
    const FlashAirCard bad{card.host() + suffix};
    std::string data;
    const LinkResult results[] = {
        FlashAirUpload(bad, "SERVO.LOG", "x"),
        FlashAirGet(bad, "command.cgi?op=100&DIR=/", data, 4096),
        FlashAirFetch(bad, "STARTUP.XML", data, 100),
    };
    for (const LinkResult& result : results) {
      ASSERT_FALSE(result);
      // A refused host gets its own message, shown as an exclamation box that names the host as
      // given.
      EXPECT_EQ(BoxFor(result.failure()).messageId, kMsgFlashAirHostInvalid);
      EXPECT_EQ(BoxFor(result.failure()).kind, BoxKind::kExclamation);
      EXPECT_EQ(BoxFor(result.failure()).args, std::vector<std::string>{bad.host});
    }
  }
  // A user part before the host is refused as well.
  EXPECT_FALSE(FlashAirUpload(FlashAirCard{"user@" + card.host()}, "SERVO.LOG", "x"));
  // No request reached the card, so the host was checked before any connection.
  EXPECT_TRUE(card.requests().empty());
}

TEST(FlashAirPrivacyTest, NoProxyOfTheEnvironmentAndNoCredentialsReachTheCard) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("ADDON"));
  std::mutex mutex;
  std::vector<card::CardRequest> seen;
  // kzcard's server on loopback records each request under mutex, as the callback may run while
  // the test thread reads.
  card::CardServer server(folder.path(), [&](const card::CardRequest& request) {
    std::lock_guard lock(mutex);
    seen.push_back(request);
  });
  const int port = server.Start();
  ASSERT_NE(port, 0);
  CannedCard proxy([](const CannedCard::Request&) { return CannedCard::Reply(200, "SUCCESS"); });
  const std::string proxyUrl = "http://" + proxy.host();
  // The card's address with a login and password, in a .netrc under the HOME set below.
  folder.Write(".netrc", "machine 127.0.0.1 login robot password secret\n");
  ScopedEnv home("HOME", folder.path());
  // Both proxy variables point at a canned card, and both NO_PROXY spellings are empty, so nothing
  // is exempted from them.
  ScopedEnv httpProxy("http_proxy", proxyUrl);
  ScopedEnv allProxy("ALL_PROXY", proxyUrl);
  ScopedEnv noProxy("NO_PROXY", "");
  ScopedEnv lowerNoProxy("no_proxy", "");

  ASSERT_TRUE(FlashAirUpload(FlashAirCard{"127.0.0.1:" + std::to_string(port)}, "SERVO.LOG",
                             std::string(128, '\0')));
  // The proxy received nothing, so the upload went straight to the card.
  EXPECT_TRUE(proxy.requests().empty());
  EXPECT_EQ(folder.Read("ADDON/SERVO.LOG"), std::string(128, '\0'));
  std::lock_guard lock(mutex);
  // The GET that prepares ADDON and the POST; neither may carry an Authorization header.
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& request : seen) EXPECT_FALSE(request.HasHeader("Authorization"));
}

}  // namespace
}  // namespace kz::testing
