/*
 * Splits a motion program text into its groups and reads values out of a group's body.
 * SplitProgramGroups cuts the text at each line that is exactly "<medit>". ReadGroup checks each
 * piece's block header and takes the name, an optional type and the body after the header's
 * closing lines; if any one piece fails, the whole split fails. The After-based helpers pull a
 * decimal, a hex word or a quoted string from the first place a tag occurs, and ReadPoseGroupBody
 * reads a pose array's words in order and then the travel time of the move after them. Every
 * result is a view into the caller's text, so that text must outlive them.
 */
#include "formats/program_groups.h"

#include <charconv>

#include "formats/program_reader.h"

namespace kz {
namespace {

constexpr std::string_view kGroupStart = "<medit>\r\n";
constexpr std::string_view kBlockOpen = "<medit>\r\n\t<block name=\"";
constexpr std::string_view kTypeOpen = "\" type=\"";
constexpr std::string_view kBlockClose = "/>\r\n</medit>\r\n";
constexpr std::string_view kArrayOpen = "<mem_w size=\"2\" adr=\"0x0a00\">\r\n";
constexpr std::string_view kMoveOpen = "<mem_w size=\"2\" adr=\"0x0b00\">";
constexpr std::size_t kWordChars = 6;  // "0x" and four digits

// The text after the first `tag`; nullopt when there is none.
std::optional<std::string_view> After(std::string_view body, std::string_view tag) {
  const std::size_t at = body.find(tag);
  if (at == std::string_view::npos) return std::nullopt;
  return body.substr(at + tag.size());
}

std::optional<ProgramGroup> ReadGroup(std::string_view text) {
  if (!text.starts_with(kBlockOpen)) return std::nullopt;
  text.remove_prefix(kBlockOpen.size());
  ProgramGroup group;
  const std::size_t nameEnd = text.find('"');
  if (nameEnd == std::string_view::npos) return std::nullopt;
  group.name = text.substr(0, nameEnd);
  // A type attribute follows the name's closing quote directly. Without one, only the quote is
  // dropped and the header must close at once.
  if (text.substr(nameEnd).starts_with(kTypeOpen)) {
    text.remove_prefix(nameEnd + kTypeOpen.size());
    const std::size_t typeEnd = text.find('"');
    if (typeEnd == std::string_view::npos) return std::nullopt;
    group.type = text.substr(0, typeEnd);
    text.remove_prefix(typeEnd + 1);
  } else {
    text.remove_prefix(nameEnd + 1);
  }
  if (!text.starts_with(kBlockClose)) return std::nullopt;
  group.body = text.substr(kBlockClose.size());
  return group;
}

}  // namespace

std::optional<std::vector<ProgramGroup>> SplitProgramGroups(std::string_view text) {
  if (!text.starts_with(kGroupStart)) return std::nullopt;
  std::vector<ProgramGroup> groups;
  std::size_t at = 0;
  while (at < text.size()) {
    // A group's "<medit>" stands at the start of a line.
    std::size_t next = text.find("\n<medit>\r\n", at);
    // next is the offset just past the newline, so the next group starts at its "<medit>". With no
    // further match, the group runs to the end of the text. Because the text begins with
    // kGroupStart, the first piece starts at 0 as well.
    next = next == std::string_view::npos ? text.size() : next + 1;
    const auto group = ReadGroup(text.substr(at, next - at));
    if (!group) return std::nullopt;
    groups.push_back(*group);
    at = next;
  }
  return groups;
}

std::optional<std::int32_t> DecimalAfter(std::string_view body, std::string_view tag) {
  const auto text = After(body, tag);
  if (!text) return std::nullopt;
  std::int32_t value = 0;
  // from_chars stops at the first non-digit, so any text after the number is ignored. A number
  // beyond int32 is an error and gives nullopt.
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc()) return std::nullopt;
  return value;
}

std::optional<std::uint16_t> HexWordAfter(std::string_view body, std::string_view tag) {
  const auto text = After(body, tag);
  std::int16_t word = 0;
  if (!text || !ParseHexWord(*text, word)) return std::nullopt;
  return static_cast<std::uint16_t>(word);
}

std::optional<std::string_view> QuotedAfter(std::string_view body, std::string_view tag) {
  const auto text = After(body, tag);
  if (!text) return std::nullopt;
  const std::size_t end = text->find('"');
  if (end == std::string_view::npos) return std::nullopt;
  return text->substr(0, end);
}

std::optional<PoseGroupValues> ReadPoseGroupBody(std::string_view body) {
  if (!body.starts_with(kArrayOpen)) return std::nullopt;
  PoseGroupValues values;
  std::size_t at = kArrayOpen.size();
  for (std::uint16_t& word : values.words) {
    // Words stand between commas, line ends and the TAB that opens a line.
    while (at < body.size() &&
           (body[at] == ',' || body[at] == '\r' || body[at] == '\n' || body[at] == '\t'))
      ++at;
    std::int16_t value = 0;
    if (!ParseHexWord(body.substr(at), value)) return std::nullopt;
    word = static_cast<std::uint16_t>(value);
    // Each word takes exactly six characters, so the next scan starts right after it. The
    // separators between words are skipped by the loop above.
    at += kWordChars;
  }
  // The travel time is searched for only after the last word, so a matching tag inside the array
  // cannot be taken.
  const auto travelTime = DecimalAfter(body.substr(at), kMoveOpen);
  if (!travelTime) return std::nullopt;
  values.travelTime = *travelTime;
  return values;
}

}  // namespace kz
