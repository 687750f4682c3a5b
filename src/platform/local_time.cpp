/*
 * Formats the current local time with localtime_r and strftime; an empty string when the
 * conversion fails.
 */
#include "platform/local_time.h"

#include <ctime>

namespace kz {

std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!::localtime_r(&now, &local)) return std::string();
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, length);
}

}  // namespace kz
