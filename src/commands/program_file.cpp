#include "commands/program_file.h"

#include <cstddef>

#include "platform/file_io.h"

namespace kz {
namespace {

// Far beyond any program the editor writes (a full motion is a few hundred
// KiB) and any card image.
constexpr std::size_t kMaxProgramBytes = 16u << 20;

}  // namespace

std::optional<std::string> ReadProgramFile(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, kMaxProgramBytes + 1) || bytes.size() > kMaxProgramBytes)
    return std::nullopt;
  return bytes;
}

}  // namespace kz
