/*
 * Reads a "#RRGGBB" colour setting: the text is checked whole before any digit pair is converted,
 * so a failed parse never yields a partial colour, and ReadColorSetting falls back to parsing the
 * setting's own default.
 */
#include "model/color_setting.h"

#include <charconv>

namespace kz {
namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::uint32_t HexByte(std::string_view two) {
  std::uint32_t value = 0;
  std::from_chars(two.data(), two.data() + two.size(), value, 16);
  return value;
}

}  // namespace

std::optional<std::uint32_t> ParseColorSetting(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  for (char c : text.substr(1))
    if (!IsHexDigit(c)) return std::nullopt;
  const std::uint32_t red = HexByte(text.substr(1, 2));
  const std::uint32_t green = HexByte(text.substr(3, 2));
  const std::uint32_t blue = HexByte(text.substr(5, 2));
  // Red takes the lowest byte: "#102030" gives 0x10 | 0x20 << 8 | 0x30 << 16 = 0x302010.
  return red | green << 8 | blue << 16;
}

std::uint32_t ReadColorSetting(const Settings& settings) {
  const auto text = settings.ReadText(setting::kLedColor);
  return ParseColorSetting(text).value_or(*ParseColorSetting(setting::kLedColor.defaultValue));
}

}  // namespace kz
