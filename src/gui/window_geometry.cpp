#include "gui/window_geometry.h"

#include <charconv>
#include <string_view>

namespace kz {
namespace {

// Far beyond any screen, and far enough from the ends of int that no sum
// of a corner and a size overflows.
constexpr int kLargestPixel = 1'000'000;

// A plain decimal, a minus sign allowed (a screen left of or above the
// first one has negative coordinates).
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (value < -kLargestPixel || value > kLargestPixel) return std::nullopt;
  return value;
}

}  // namespace

std::optional<QRect> ParseWindowGeometry(const std::string& text) {
  int numbers[4];
  std::string_view rest = text;
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = i < 3 ? rest.find(',') : rest.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const auto number = ParseInt(rest.substr(0, comma));
    if (!number) return std::nullopt;
    numbers[i] = *number;
    rest.remove_prefix(i < 3 ? comma + 1 : comma);
  }
  if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

std::string FormatWindowGeometry(const QRect& geometry) {
  return std::to_string(geometry.x()) + ',' + std::to_string(geometry.y()) + ',' +
         std::to_string(geometry.width()) + ',' + std::to_string(geometry.height());
}

bool FitsOnAScreen(const QRect& geometry, const QList<QRect>& screens) {
  const QRect framed(geometry.topLeft(), geometry.size() + kWindowFrameRoom);
  for (const QRect& screen : screens)
    if (screen.contains(framed)) return true;
  return false;
}

}  // namespace kz
