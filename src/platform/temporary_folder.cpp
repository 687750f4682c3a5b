/*
 * Picks $TMPDIR or /tmp and ensures a trailing '/' so that callers can append a file name.
 */
#include "platform/temporary_folder.h"

#include <cstdlib>

namespace kz {

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace kz
