/*
 * Converts text between UTF-8 and CP932 with iconv, both all-or-nothing and character by character
 * for display. It also checks UTF-8 and cuts UTF-8 or CP932 bytes at character boundaries. Convert
 * is the shared core: it opens one iconv descriptor per call and grows its output buffer until all
 * input is consumed or a byte sequence fails. The lenient Shown* functions first try a whole
 * conversion and fall back to one character at a time only when that fails.
 */
#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace kz {
namespace {

std::optional<std::string> Convert(const char* to, const char* from, std::string_view text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  // The first guess allows four output bytes per input byte plus 16; E2BIG doubles it.
  out.resize(text.size() * 4 + 16);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  bool ok = true;
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) {
      // resize may move the buffer, so dst is rebuilt from the count of bytes already written.
      const size_t used = out.size() - outLeft;
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    ok = false;  // EILSEQ or EINVAL: a byte sequence without a counterpart
    break;
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  // The unused tail of the buffer is cut off.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
  return Convert("UTF-8", "CP932", cp932);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  return Convert("CP932", "UTF-8", utf8);
}

// A failed conversion gives an empty string.
std::string SystemText(std::string_view utf8) { return Utf8ToCp932(utf8).value_or(std::string()); }

std::string ShownFromCp932(std::string_view cp932) {
  if (auto whole = Cp932ToUtf8(cp932)) return *whole;
  std::string shown;
  for (std::size_t i = 0; i < cp932.size();) {
    // A lead byte in the last position is taken alone, so it fails to convert and becomes U+FFFD.
    const std::size_t length =
        IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
    // Each piece that does not convert becomes U+FFFD, as the header describes.
    shown += Cp932ToUtf8(cp932.substr(i, length)).value_or("\xEF\xBF\xBD");
    i += length;
  }
  return shown;
}

std::string ShownAsSystemText(std::string_view utf8) {
  if (auto whole = Utf8ToCp932(utf8)) return *whole;
  std::string shown;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 1;
    // A character is its first byte plus the continuation bytes (10xxxxxx) after it; a stray
    // continuation byte forms a piece of its own.
    while (i + length < utf8.size() &&
           (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80)
      ++length;
    // A character CP932 lacks becomes '?'.
    shown += Utf8ToCp932(utf8.substr(i, length)).value_or("?");
    i += length;
  }
  return shown;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t value = 0;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
      value = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
      value = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
      value = byte & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms decode below the least value for their length: E0 80 80 gives 0, which is
    // under 0x800.
    const char32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Back to the first byte of the character the cut would split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string_view Cp932Prefix(std::string_view cp932, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < cp932.size()) {
    // A lead byte always counts as two bytes, so a character that would pass maxBytes is left out
    // whole.
    const std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(cp932[end])) ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  // A lead byte at the very end can push `end` past the size: for "a" followed by 0x81 and
  // maxBytes 5, end becomes 3, and min gives 2.
  return cp932.substr(0, std::min(end, cp932.size()));
}

}  // namespace kz
