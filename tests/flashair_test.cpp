/*
 * Tests the FlashAir link against kzcard's CardServer on loopback and against CannedCard replies.
 * An upload is a GET to upload.cgi that prepares /ADDON, followed by a POST of a multipart body
 * built by UploadBody. Get, Fetch and Post read answers into a buffer of given capacity. Each
 * LinkResult is checked for ok, missing and unanswered, and for the box that BoxFor would show for
 * its failure.
 */
#include "link/flashair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "dialogs/link_failure_box.h"
#include "fakes/loopback_server.h"
#include "fakes/scripted_ui.h"
#include "fakes/temp_folder.h"
#include "kzcard/card_server.h"
#include "platform/http_client.h"
#include "platform/text_encoding.h"
#include "ui/messages.h"

namespace kz {
namespace {

using card::CardRequest;
using card::CardServer;
using testing::CannedCard;
using testing::LoopbackPort;
using testing::ScriptedUi;
using testing::TempFolder;

// The 24 equals signs of the boundary, spelled out here on purpose.
constexpr std::string_view kDelimiter = "--========================";

// The upload body of the card's protocol, row by row.
std::string ExpectedBody(std::string_view name, std::string_view data) {
  // For name "REMOTE.LOG" and 16 bytes of data the rows come to 28 + 73 + 28 + 2 + 16 + 32 = 179
  // bytes.
  std::string body;
  body += std::string(kDelimiter) + "\r\n";
  body += "Content-Disposition: form-data; name=\"upload.cgi\";filename=\"" + std::string(name) +
          "\"\r\n";
  body += std::string(kDelimiter) + "\r\n";
  body += "\r\n";
  body += data;
  // The closing delimiter carries a trailing "--", which ends the multipart body.
  body += "\r\n" + std::string(kDelimiter) + "--\r\n";
  return body;
}

// The Japanese kind of failure that message 166 carries.
std::string KindText(int kind, int status = 0) {
  // The status is passed even for kinds that do not use it, with 0 as the default.
  return FormatMessage(kind, {std::to_string(status)});
}

// kzcard's server on loopback, with a folder ADDON at the card's root, and
// the requests it has received.
class FlashAirTest : public ::testing::Test {
 protected:
  // ADDON is made before the server starts, so the first upload finds its folder; a port of 0
  // means the server failed to start.
  void SetUp() override {
    std::filesystem::create_directory(folder.Path("ADDON"));
    port = server.Start();
    ASSERT_NE(port, 0);
  }

  // Addresses the fixture's server by loopback IPv4 address and the port from SetUp.
  FlashAirCard Card() { return FlashAirCard{"127.0.0.1:" + std::to_string(port)}; }

  // Returns a copy taken under the mutex the server's callback locks, so a test can inspect it
  // while the server keeps running.
  std::vector<CardRequest> Requests() {
    std::lock_guard lock(mutex);
    return requests;
  }

  TempFolder folder;
  std::mutex mutex;
  std::vector<CardRequest> requests;
  // Declared after folder, mutex and requests: members are built in order, so folder.path() is
  // ready here, and they are destroyed in reverse, so the server goes before what its callback
  // uses.
  CardServer server{folder.path(), [this](const CardRequest& request) {
                      std::lock_guard lock(mutex);
                      requests.push_back(request);
                    }};
  // Set by SetUp from server.Start().
  int port = 0;
};

TEST_F(FlashAirTest, UploadPreparesTheFolderThenPostsTheBodyByteForByte) {
  const std::string data =
      "KZ\x01\x02"
      "remote-rec16";
  // "KZ\x01\x02" is 4 bytes and "remote-rec16" is 12, together 16, which makes ExpectedBody 179
  // bytes long.
  ASSERT_EQ(data.size(), 16u);
  const std::string expected = ExpectedBody("REMOTE.LOG", data);
  ASSERT_EQ(expected.size(), 179u);
  EXPECT_EQ(UploadBody("REMOTE.LOG", data), expected);

  ASSERT_TRUE(FlashAirUpload(Card(), "REMOTE.LOG", data));

  const auto seen = Requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "GET");
  // The GET turns write protection off and names /ADDON as the folder the POST's file goes to.
  EXPECT_EQ(seen[0].target, "/upload.cgi?WRITEPROTECT=OFF&UPDIR=/ADDON");
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].target, "/upload.cgi");
  EXPECT_EQ(seen[1].Header("Content-Type"),
            "multipart/form-data;boundary=" + std::string(kDelimiter.substr(2)));
  EXPECT_EQ(seen[1].Header("Content-Length"), "179");
  EXPECT_EQ(seen[1].body, expected);
  EXPECT_EQ(folder.Read("ADDON/REMOTE.LOG"), data);
}

TEST_F(FlashAirTest, BinaryDataArrivesUnchangedWithoutAnInterimContinue) {
  // Zero bytes, CR LF pairs and every byte value; over a megabyte, where
  // the HTTP client would ask for "100 Continue" unless told not to.
  std::string data("\0\r\n\r\n\0", 6);
  // 6 + 1100 × 1024 = 1,126,406 bytes, with every byte value from 0 to 255 repeated.
  for (int i = 0; i < 1100 * 1024; ++i) data += static_cast<char>(i % 256);

  ASSERT_TRUE(FlashAirUpload(Card(), "TEMP.BIN", data));

  EXPECT_TRUE(folder.Read("ADDON/TEMP.BIN") == data);
  const auto seen = Requests();
  ASSERT_EQ(seen.size(), 2u);
  // The card keeps only the start of a body for its log; the rest went to disk.
  const std::string body = ExpectedBody("TEMP.BIN", data);
  // 64 × 1024 = 65,536 bytes of the body are kept in the request log; the whole file was compared
  // above.
  EXPECT_TRUE(seen[1].body == body.substr(0, 64 * 1024));
  // No Expect header means the body was sent without waiting for an interim continue.
  EXPECT_FALSE(seen[1].HasHeader("Expect"));
}

TEST(FlashAirPreparingAnswer, OnlySuccessAtTheStartLetsTheUploadGoAhead) {
  struct Case {
    std::string answer;
    bool uploads;
  };
  // The answer must start with the exact uppercase word SUCCESS; a shorter, lowercase or empty
  // answer, or one with a NUL inside the word, stops the upload.
  const Case cases[] = {
      {"SUCCESS", true}, {"SUCCESS and more", true}, {"SUCCES", false},
      {"", false},       {"success", false},         {std::string("SUCC\0SS", 7), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answer \"" + c.answer + "\"");
    CannedCard card([&](const CannedCard::Request& request) {
      return CannedCard::Reply(200, request.method == "GET" ? c.answer : "SUCCESS");
    });
    const LinkResult result = FlashAirUpload(FlashAirCard{card.host()}, "SERVO.LOG", "x");
    EXPECT_EQ(result.ok(), c.uploads);
    // When the preparing answer is refused, no POST is sent, so the card sees one request only.
    EXPECT_EQ(card.requests().size(), c.uploads ? 2u : 1u);
    if (!c.uploads) {
      // Something answers there, but not as a card: message 167, the answer in its details.
      EXPECT_EQ(BoxFor(result.failure()).messageId, kMsgFlashAirUnreachable);
      // rfind with position 0 only matches at the start, so this checks that details begin with
      // the answer text.
      EXPECT_EQ(result.failure().details.rfind("answer \"", 0), 0u);
      EXPECT_FALSE(result.unanswered());
    }
  }
}

TEST(FlashAirPostAnswer, OnlyStatus200WithTheSuccessWordIsAnUpload) {
  struct Case {
    int status;
    std::string body;
    bool uploaded;
    int kind;             // the message inside message 166
    std::string details;  // what the box's details say
  };
  // A 200 counts only when its body is SUCCESS once blanks and line ends around it are set aside;
  // another status is reported as an HTTP status whatever the body says.
  const Case cases[] = {
      {200, "SUCCESS", true, 0, ""},
      {200, "  SUCCESS\r\n", true, 0, ""},  // blanks and line ends aside
      {200, "", false, kMsgCardRefusedUpload, "answer \"\""},
      {200, "SUCCESSFUL", false, kMsgCardRefusedUpload, "answer \"SUCCESSFUL\""},
      {200, "success", false, kMsgCardRefusedUpload, "answer \"success\""},
      {200, "ERROR", false, kMsgCardRefusedUpload, "answer \"ERROR\""},
      {200, "SUCCESS" + std::string(300, ' '), false, kMsgCardRefusedUpload, ""},  // too long
      {201, "SUCCESS", false, kMsgHttpStatus, "HTTP 201"},
      {302, "SUCCESS", false, kMsgHttpStatus, "HTTP 302"},
      {500, "SUCCESS", false, kMsgHttpStatus, "HTTP 500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " \"" + c.body + "\"");
    CannedCard card([&](const CannedCard::Request& request) {
      return request.method == "GET" ? CannedCard::Reply(200, "SUCCESS")
                                     : CannedCard::Reply(c.status, c.body);
    });
    const LinkResult result = FlashAirUpload(FlashAirCard{card.host()}, "SERVO.LOG", "x");
    EXPECT_EQ(result.ok(), c.uploaded);
    if (!c.uploaded) {
      EXPECT_EQ(BoxFor(result.failure()).messageId, kMsgFlashAirFailed);
      EXPECT_EQ(BoxFor(result.failure()).kind, BoxKind::kOk);
      EXPECT_EQ(BoxFor(result.failure()).args,
                std::vector<std::string>{KindText(c.kind, c.status)});
      if (!c.details.empty()) {
        EXPECT_EQ(result.failure().details, c.details);
      }
    }
  }
}

TEST_F(FlashAirTest, GetIsCutAtItsCapacityAndErrorAnswersFail) {
  std::string big;
  // A repeating alphabet, so a buffer cut at the wrong place would not match the substring below.
  for (int i = 0; i < 4 * 1024 * 1024; ++i) big += static_cast<char>('A' + i % 26);
  folder.Write("STARTUP.XML", big);

  std::string body;
  ASSERT_TRUE(FlashAirGet(Card(), "STARTUP.XML", body, 4096));
  // The 4 MiB file is cut at the capacity of 4096 bytes, and the cut read still succeeds.
  EXPECT_EQ(body, big.substr(0, 4096)) << "filled to the capacity, the rest not read";

  ASSERT_TRUE(FlashAirGet(Card(), "command.cgi?op=100&DIR=/", body, 4096));
  // A listing begins with the WLANSD_FILELIST line.
  EXPECT_EQ(body.rfind("WLANSD_FILELIST\r\n", 0), 0u);

  // An error page is not a listing: the card check must see the folder missing.
  const LinkResult missing = FlashAirGet(Card(), "command.cgi?op=100&DIR=/NOFOLDER", body, 4096);
  ASSERT_FALSE(missing);
  // The body of the 404 page is discarded, so a caller cannot mistake it for a listing.
  EXPECT_TRUE(body.empty());
  EXPECT_TRUE(missing.missing());
  EXPECT_EQ(BoxFor(missing.failure()).messageId, kMsgFlashAirFailed);
  EXPECT_EQ(BoxFor(missing.failure()).args,
            std::vector<std::string>{KindText(kMsgHttpStatus, 404)});
  EXPECT_EQ(missing.failure().details, "HTTP 404") << "the English words go into the details";
}

TEST_F(FlashAirTest, FetchKeepsOnlyTheFilesBytes) {
  folder.Write("ADDON/CAPTURE.LOG", std::string(128, '\x02'));
  folder.Write("ADDON/SHORT.LOG", std::string(100, '\0'));
  folder.Write("STARTUP.XML", std::string(30000, 'x'));
  struct Case {
    std::string path;
    std::size_t capacity;
    std::size_t count;
  };
  // A file shorter than the capacity gives a short count without failing, a longer one is cut at
  // the capacity, and a 404 gives no bytes and counts as missing.
  const Case cases[] = {
      {"ADDON/CAPTURE.LOG", 128, 128},
      {"ADDON/SHORT.LOG", 128, 100},  // short file: a short count, silently
      {"STARTUP.XML", 24000, 24000},  // longer than the buffer: cut
      {"ADDON/MISSING.LOG", 128, 0},  // the 404 page is no part of any file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Preset so that a missing file can be seen to empty data.
    std::string data = "stale";
    const LinkResult result = FlashAirFetch(Card(), c.path, data, c.capacity);
    EXPECT_EQ(data.size(), c.count);
    EXPECT_EQ(result.ok(), c.count > 0);
    EXPECT_EQ(result.missing(), c.count == 0) << "a missing file is the caller's to report";
  }
  // Copying a FlashAirCard keeps its host unchanged.
  EXPECT_EQ(FlashAirCard(Card()).host, "127.0.0.1:" + std::to_string(port));
}

TEST(FlashAirUnreachable, EveryOperationFailsWithTheClientsWordsAndShowsNothing) {
  // A port with nothing listening, so every connection is refused.
  LoopbackPort closed(false);
  const FlashAirCard card{closed.host()};
  std::string data;
  const LinkResult results[] = {
      FlashAirUpload(card, "SERVO.LOG", std::string(128, '\0')),
      FlashAirGet(card, "command.cgi?op=100&DIR=/", data, 4096),
      FlashAirPost(card, "SERVO.LOG", "x"),
      FlashAirFetch(card, "ADDON/CAPTURE.LOG", data, 128),
  };
  for (const LinkResult& result : results) {
    ASSERT_FALSE(result);
    // Refused connections are unanswered, never missing, and all four operations report them the
    // same way.
    EXPECT_TRUE(result.unanswered());
    EXPECT_FALSE(result.missing());
    const LinkFailure& failure = result.failure();
    EXPECT_EQ(BoxFor(failure).messageId, kMsgFlashAirFailed);
    EXPECT_EQ(BoxFor(failure).args, std::vector<std::string>{KindText(kMsgHttpCannotConnect)});
    const std::string& text = failure.details;
    EXPECT_FALSE(text.empty());
    // The details are not empty, hold at most 259 characters and do not end in a control character
    // such as a line end.
    EXPECT_LE(text.size(), 259u);
    EXPECT_GE(static_cast<unsigned char>(text.back()), 0x20) << "no line end left over";
  }

  // Shown, it is one box; told inside another box, its kind and words follow each other.
  ScriptedUi ui;
  // Shown on its own, the failure is exactly one kMsgFlashAirFailed box, with the failure's
  // details attached.
  ShowLinkFailure(ui, results[0].failure());
  ASSERT_EQ(ui.shownIds(), std::vector<int>{kMsgFlashAirFailed});
  EXPECT_EQ(ui.shown[0].details, results[0].failure().details);
  // As text for another box, the message with the kind in brackets comes first, then a line break
  // and the details.
  EXPECT_EQ(LinkFailureText(results[0].failure()),
            "FlashAirとの通信に失敗しました[接続できません]\n" + results[0].failure().details);
}

TEST(HttpClient, ACardThatStopsAnsweringEndsTheRequest) {
  LoopbackPort silent(true);  // the connection opens, no answer ever comes
  std::string body;
  // The connection opens but no byte ever comes, so the request must end on a limit of HttpLimits,
  // unanswered and with error text.
  const HttpResult result =
      HttpGet("http://" + silent.host() + "/STARTUP.XML", body, 100, HttpLimits{5, 1});
  EXPECT_FALSE(result.answered);
  EXPECT_FALSE(result.error.empty());
}

}  // namespace
}  // namespace kz
