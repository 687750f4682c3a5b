#pragma once

#include <string>
#include <string_view>

namespace kz {

// System text (CP932) as a quoted JSON string in UTF-8; a text that is not
// CP932 shows as U+FFFD.
std::string JsonString(std::string_view cp932);

// UTF-8 text as a quoted JSON string.
std::string JsonUtf8String(std::string_view utf8);

}  // namespace kz
