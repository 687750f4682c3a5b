#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/program_text.h"

namespace kz {

// A motion program text as the writer lays it out: a run of groups, each
// beginning with its "<medit>" lines that name a block, and running up to
// the next one. What a group holds is read with the helpers below; nothing
// here checks that it holds exactly what the writer writes.
struct ProgramGroup {
  std::string_view name;                 // the block's name, between its quotes
  std::optional<std::string_view> type;  // its type, for blocks that have one
  std::string_view body;                 // the bytes after "</medit>\r\n"
};

// The groups of `text`, which must begin with the "<medit>" line of its
// first group. nullopt when the text is not such a run of groups.
std::optional<std::vector<ProgramGroup>> SplitProgramGroups(std::string_view text);

// The signed decimal right after the first `tag` in `body`, as the writer
// prints numbers (leading zeros allowed).
std::optional<std::int32_t> DecimalAfter(std::string_view body, std::string_view tag);

// The "0x" word of four lower-case digits right after the first `tag`.
std::optional<std::uint16_t> HexWordAfter(std::string_view body, std::string_view tag);

// The text from right after the first `tag` up to the next double quote.
std::optional<std::string_view> QuotedAfter(std::string_view body, std::string_view tag);

// A pose group's body: its 128 words and the travel time of its move.
struct PoseGroupValues {
  PoseArrayWords words{};
  std::int32_t travelTime = 0;
};
std::optional<PoseGroupValues> ReadPoseGroupBody(std::string_view body);

}  // namespace kz
