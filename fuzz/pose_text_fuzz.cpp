// The pose text of the clipboard on any bytes. A text that decodes is a
// pose whose own text decodes to the same pose: the reader and the writer
// agree on every field, and a pasted pose can be copied on unchanged. The
// pose check that pasting makes holds for it.

#include <cstdint>
#include <string_view>

#include "formats/pose_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const auto pose = kz::DecodePoseText(input)) {
    KZ_FUZZ_CHECK(pose->label.empty());
    KZ_FUZZ_CHECK(kz::DecodePoseText(kz::EncodePoseText(*pose)) == pose);
    kz::fuzz::CheckPoseCheck(*pose);
  }
  return 0;
}
