/*
 * Parses a whole decimal int from a command-line word, giving nullopt unless every character is
 * consumed and the value lies within the bounds.
 */
#include "cli/number_word.h"

#include <charconv>

namespace kz {

std::optional<int> NumberWord(const std::string& text, int lowest, int highest) {
  int value = 0;
  // from_chars reports overflow through error, so a word too large for int fails there rather than
  // wrapping.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > highest)
    return std::nullopt;
  return value;
}

}  // namespace kz
