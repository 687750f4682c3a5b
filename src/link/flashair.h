#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "link/link_failure.h"
#include "model/motion_document.h"

namespace kz {

// The FlashAir Wi-Fi SD card, reached over HTTP. Every operation is one
// blocking request (or two, for an upload) to http://HOST/, HOST being
// "name" or "name:port" (IsCardHost; any other text is refused before a
// request). Only status 200 is an answer. The operations show nothing: a
// failure comes back with its kind and the HTTP client's own words, for the
// caller to show once.

inline constexpr const char* kUploadBoundary = "========================";

struct FlashAirCard {
  std::string host;
};

// The card the document's settings name.
inline FlashAirCard FlashAirCardOf(const MotionDocument& document) {
  return FlashAirCard{document.flashAirHost};
}

// The multipart body that uploads `data` as file `name`.
std::string UploadBody(std::string_view name, std::string_view data);

// GET of `path` (after "http://HOST/") into `body`, at most `capacity`
// bytes; a longer answer is cut. `body` is left empty on failure.
LinkResult FlashAirGet(const FlashAirCard& card, const std::string& path, std::string& body,
                       std::size_t capacity);

// Prepares the upload folder "ADDON" and posts the file there. A preparing
// GET that does not begin with "SUCCESS" fails as kCardNotACard.
LinkResult FlashAirUpload(const FlashAirCard& card, const std::string& name, std::string_view data);

// The POST of one file into the prepared folder. It succeeds only when the
// card answers "SUCCESS" (blanks and line ends around it aside) with status
// 200.
LinkResult FlashAirPost(const FlashAirCard& card, const std::string& name, std::string_view data);

// The bytes of the card file at `path`, at most `capacity`, in `data`. Only a
// whole answer counts: a transfer that broke off, or one that ended before
// its announced length, leaves `data` empty, as does every failure. A file
// the card does not have is a failure that is missing().
LinkResult FlashAirFetch(const FlashAirCard& card, const std::string& path, std::string& data,
                         std::size_t capacity);

}  // namespace kz
