#include "link/flashair.h"

#include <optional>
#include <utility>

#include "link/card_host.h"
#include "platform/http_client.h"
#include "platform/text_encoding.h"
#include "ui/messages.h"

namespace kz {
namespace {

constexpr const char* kPrepareUpload = "upload.cgi?WRITEPROTECT=OFF&UPDIR=/ADDON";
constexpr std::size_t kPrepareAnswerCapacity = 16;
// The card answers a POST with one word; more than this is not that word.
constexpr std::size_t kPostAnswerCapacity = 256;
constexpr std::size_t kQuotedAnswer = 64;
constexpr long kStatusOk = 200;

std::string UrlOf(const FlashAirCard& card, std::string_view path) {
  std::string url = "http://" + card.host + "/";
  url += path;
  return url;
}

// Message 166 with what went wrong: its kind in the user's language for the
// text, the client's own words for the details.
LinkFailure Failure(int kind, const std::string& kindArg, std::string details, long status) {
  const std::string kindText = Utf8ToCp932(FormatMessage(kind, {kindArg})).value_or(std::string());
  return LinkFailure{kMsgFlashAirFailed, BoxKind::kOk, {kindText}, std::move(details), status};
}

LinkFailure TransportFailure(const HttpResult& result) {
  switch (result.failure) {
    case HttpFailure::kTimedOut:
      return Failure(kMsgHttpTimedOut, {}, result.error, 0);
    case HttpFailure::kHostNotFound:
      return Failure(kMsgHttpHostNotFound, {}, result.error, 0);
    case HttpFailure::kCannotConnect:
      return Failure(kMsgHttpCannotConnect, {}, result.error, 0);
    case HttpFailure::kCutShort:
      return Failure(kMsgHttpCutShort, {}, result.error, 0);
    case HttpFailure::kAborted:
      return Failure(kMsgHttpAborted, {}, result.error, 0);
    default:
      return Failure(kMsgHttpOther, {}, result.error, 0);
  }
}

// Redirects count here too: the card never sends one, and following it
// would take the robot's files elsewhere.
LinkFailure StatusFailure(long status) {
  const std::string number = std::to_string(status);
  return Failure(kMsgHttpStatus, number, "HTTP " + number, status);
}

LinkFailure FailureOf(const HttpResult& result) {
  return result.answered ? StatusFailure(result.status) : TransportFailure(result);
}

// An answer quoted in the details: printable ASCII only, and short.
std::string Quoted(std::string_view answer) {
  std::string text;
  for (char c : answer.substr(0, kQuotedAnswer)) text += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (answer.size() > kQuotedAnswer) text += "...";
  return "answer \"" + text + "\"";
}

// The host text goes into a URL: anything but a host and a port is refused
// before a request is made.
std::optional<LinkFailure> UnusableHost(const FlashAirCard& card) {
  if (IsCardHost(card.host)) return std::nullopt;
  return LinkFailure{kMsgFlashAirHostInvalid, BoxKind::kExclamation, {card.host}, {}, 0};
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

}  // namespace

std::string UploadBody(std::string_view name, std::string_view data) {
  const std::string delimiter = std::string("--") + kUploadBoundary + "\r\n";
  std::string body;
  body.reserve(153 + name.size() + data.size());
  body += delimiter;
  body += "Content-Disposition: form-data; name=\"upload.cgi\";filename=\"";
  body += name;
  body += "\"\r\n";
  body += delimiter;  // the card expects the delimiter again where a blank line would stand
  body += "\r\n";
  body += data;
  body += "\r\n--";
  body += kUploadBoundary;
  body += "--\r\n";
  return body;
}

LinkResult FlashAirGet(const FlashAirCard& card, const std::string& path, std::string& body,
                       std::size_t capacity) {
  body.clear();
  if (auto failure = UnusableHost(card)) return *failure;
  const HttpResult result = HttpGet(UrlOf(card, path), body, capacity);
  if (result.answered && result.status == kStatusOk) return {};
  // An error page is not the card's answer: reading it as a listing or a
  // "SUCCESS" would let a missing folder pass.
  body.clear();
  return FailureOf(result);
}

LinkResult FlashAirUpload(const FlashAirCard& card, const std::string& name,
                          std::string_view data) {
  std::string answer;
  if (LinkResult prepared = FlashAirGet(card, kPrepareUpload, answer, kPrepareAnswerCapacity);
      !prepared)
    return prepared;
  // Something answers at the card's address, but not as a card would.
  if (!StartsWith(answer, "SUCCESS"))
    return LinkFailure{kMsgFlashAirUnreachable, BoxKind::kOk, {}, Quoted(answer), kStatusOk};
  return FlashAirPost(card, name, data);
}

LinkResult FlashAirPost(const FlashAirCard& card, const std::string& name, std::string_view data) {
  if (auto failure = UnusableHost(card)) return *failure;
  const std::string header =
      std::string("Content-Type: multipart/form-data;boundary=") + kUploadBoundary;
  std::string answer;
  const HttpResult result = HttpPost(UrlOf(card, "upload.cgi"), header, UploadBody(name, data),
                                     answer, kPostAnswerCapacity);
  if (!result.answered || result.status != kStatusOk) return FailureOf(result);
  // The card says "SUCCESS" only when it stored the file; an empty answer,
  // "ERROR" or an error page of something else on that address means the
  // robot would not find it.
  if (result.cut || Trimmed(answer) != "SUCCESS")
    return Failure(kMsgCardRefusedUpload, {}, Quoted(answer), result.status);
  return {};
}

LinkResult FlashAirFetch(const FlashAirCard& card, const std::string& path, std::string& data,
                         std::size_t capacity) {
  data.clear();
  if (auto failure = UnusableHost(card)) return *failure;
  const HttpResult result = HttpGet(UrlOf(card, path), data, capacity);
  if (result.answered && result.status == kStatusOk) return {};
  // Neither a part of a file nor an error page is any part of the file.
  data.clear();
  return FailureOf(result);
}

}  // namespace kz
