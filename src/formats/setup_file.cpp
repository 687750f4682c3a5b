/*
 * Reads the twenty standard servo values from a setup file in one of two layouts, and rejects any
 * set outside the servo range. The binary layout holds little-endian 16-bit values every 70 bytes
 * from offset 276. The text layout holds six-character lower-case hex words at a table of fixed
 * offsets. ParseSetupFile picks the layout from the path's last character.
 */
#include "formats/setup_file.h"

#include <array>
#include <cstdint>

namespace kz {
namespace {

constexpr std::size_t kBinaryFirstOffset = 276;
constexpr std::size_t kBinaryStride = 70;

constexpr std::array<std::size_t, kServoCount> kTextOffsets = {
    1227, 1566, 1905, 2244, 2583, 2922, 3261, 3600, 3941, 4284,
    4627, 4970, 5313, 5656, 5999, 6342, 6685, 7028, 7371, 7714};
constexpr std::size_t kTextValueLength = 6;  // "0x" and four digits

int LowerHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<StandardValues> ParseStandardValuesBinary(std::string_view image) {
  // The last value starts at 276 + 70 × 19 = 1606 and needs two bytes, so the image must be at
  // least 1608 bytes long.
  if (image.size() < kBinaryFirstOffset + kBinaryStride * (kServoCount - 1) + 2)
    return std::nullopt;
  StandardValues values{};
  for (std::size_t k = 0; k < kServoCount; ++k) {
    const std::size_t at = kBinaryFirstOffset + kBinaryStride * k;
    const auto low = static_cast<std::uint8_t>(image[at]);
    const auto high = static_cast<std::uint8_t>(image[at + 1]);
    values[k] = static_cast<std::int16_t>(low | high << 8);
  }
  return values;
}

std::optional<StandardValues> ParseStandardValuesText(std::string_view text) {
  // The last field starts at 7714, so the text must be at least 7720 characters long; the fields
  // are never searched for.
  if (text.size() < kTextOffsets.back() + kTextValueLength) return std::nullopt;
  StandardValues values{};
  for (std::size_t k = 0; k < kServoCount; ++k) {
    const std::string_view field = text.substr(kTextOffsets[k], kTextValueLength);
    if (field.substr(0, 2) != "0x") return std::nullopt;
    unsigned value = 0;
    for (char c : field.substr(2)) {
      const int digit = LowerHexDigit(c);
      if (digit < 0) return std::nullopt;
      value = value << 4 | static_cast<unsigned>(digit);
    }
    // Four digits fill 16 bits, and the cast makes values from 0x8000 up negative: "0xffce" is
    // 65486, read as -50.
    values[k] = static_cast<std::int16_t>(value);
  }
  return values;
}

// A standard value outside the servo range is no standard value, and the
// file that gave it is no setup file.
bool AreStandardValuesPlausible(const StandardValues& values) {
  for (const int value : values)
    if (value < -kServoLimit || value > kServoLimit) return false;
  return true;
}

std::optional<StandardValues> ParseSetupFile(std::string_view path, std::string_view contents) {
  // An empty path, or one that does not end in N or n, is read as text.
  const bool binary = !path.empty() && (path.back() == 'N' || path.back() == 'n');
  const auto values =
      binary ? ParseStandardValuesBinary(contents) : ParseStandardValuesText(contents);
  if (!values || !AreStandardValuesPlausible(*values)) return std::nullopt;
  return values;
}

}  // namespace kz
