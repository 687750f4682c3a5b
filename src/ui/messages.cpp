/*
 * Looks up the string table compiled in from res/string_table.inc by id and fills its
 * placeholders. MessageText searches the table linearly and takes the language from Localized, and
 * FormatMessage builds on its result.
 */
#include "ui/messages.h"

#include <algorithm>

namespace kz {
namespace {

constexpr MessageEntry kStringTable[] = {
#include "res/string_table.inc"
};

}  // namespace

std::span<const MessageEntry> StringTable() { return kStringTable; }

std::string_view MessageText(int id) {
  const auto it = std::find_if(std::begin(kStringTable), std::end(kStringTable),
                               [id](const MessageEntry& entry) { return entry.id == id; });
  return it == std::end(kStringTable) ? std::string_view() : Localized(it->text);
}

std::string FormatMessage(int id, const std::vector<std::string>& args) {
  const std::string_view text = MessageText(id);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Only a digit from 1 to 9 makes a placeholder. "%2" with one arg is dropped, while "%0" or a
    // '%' at the very end is copied as it stands.
    if (text[i] == '%' && next >= '1' && next <= '9') {
      const std::size_t index = static_cast<std::size_t>(next - '1');
      if (index < args.size()) out += args[index];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace kz
