#include "link/flashair.h"

#include <optional>
#include <utility>

#include "link/card_host.h"
#include "platform/http_client.h"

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

LinkFailure Failure(LinkFault fault, std::string details, long status) {
  LinkFailure failure;
  failure.fault = fault;
  failure.details = std::move(details);
  failure.status = status;
  return failure;
}

LinkFailure TransportFailure(const HttpResult& result) {
  switch (result.failure) {
    case HttpFailure::kTimedOut:
      return Failure(LinkFault::kCardTimedOut, result.error, 0);
    case HttpFailure::kHostNotFound:
      return Failure(LinkFault::kCardHostNotFound, result.error, 0);
    case HttpFailure::kCannotConnect:
      return Failure(LinkFault::kCardCannotConnect, result.error, 0);
    case HttpFailure::kCutShort:
      return Failure(LinkFault::kCardCutShort, result.error, 0);
    case HttpFailure::kAborted:
      return Failure(LinkFault::kCardAborted, result.error, 0);
    default:
      return Failure(LinkFault::kCardTransport, result.error, 0);
  }
}

// Redirects count here too: the card never sends one, and following it
// would take the robot's files elsewhere.
LinkFailure StatusFailure(long status) {
  return Failure(LinkFault::kCardStatus, "HTTP " + std::to_string(status), status);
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
  LinkFailure failure = Failure(LinkFault::kCardHostInvalid, {}, 0);
  failure.subject = card.host;
  return failure;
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
    return Failure(LinkFault::kCardNotACard, Quoted(answer), kStatusOk);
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
    return Failure(LinkFault::kCardRefusedUpload, Quoted(answer), result.status);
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
