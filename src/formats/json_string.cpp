/*
 * Quotes text as JSON: CP932 text is converted to UTF-8 first, then each byte is escaped or
 * copied.
 */
#include "formats/json_string.h"

#include <cstdio>

#include "platform/text_encoding.h"

namespace kz {

std::string JsonString(std::string_view cp932) {
  return JsonUtf8String(Cp932ToUtf8(cp932).value_or("\xEF\xBF\xBD"));
}

std::string JsonUtf8String(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace kz
