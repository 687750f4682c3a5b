/*
 * Turns a pose into one line of space-separated decimals for the clipboard, and back.
 * EncodePoseText writes the tag, the version and then the fields in a fixed order. DecodePoseText
 * splits the text into words, requires that same count and order, and parses each word into the
 * field it fills.
 */
#include "formats/pose_text.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace kz {
namespace {

constexpr std::string_view kTag = "KZMOTION-POSE";
constexpr std::string_view kVersion = "1";
// Travel and hold times, both eyes, mouth, flags and start time make 7, followed by the 5 reserved
// values and one value per servo.
constexpr std::size_t kValueCount = 7 + 5 + kServoCount;

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

template <typename Number>
bool Parse(std::string_view word, Number& value) {
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  // The whole word must be consumed and must fit the field's type, so "12x" fails, and so does a
  // value beyond the field's range.
  return error == std::errc() && stop == end;
}

}  // namespace

std::string EncodePoseText(const Pose& pose) {
  std::string text(kTag);
  text += ' ';
  text += kVersion;
  auto add = [&text](auto value) { text += ' ' + std::to_string(value); };
  for (auto value : {pose.travelTime, pose.holdTime}) add(value);
  for (auto value : {pose.leftEye, pose.rightEye}) add(value);
  add(pose.mouth);
  add(pose.flags);
  add(pose.startTime);
  for (auto value : pose.reserved) add(value);
  for (auto value : pose.servo) add(value);
  return text;
}

std::optional<Pose> DecodePoseText(std::string_view text) {
  const auto words = Words(text);
  // Any other word count rejects the text, so a line with a missing or extra value never partly
  // fills a pose.
  if (words.size() != 2 + kValueCount || words[0] != kTag || words[1] != kVersion)
    return std::nullopt;
  Pose pose;
  std::size_t next = 2;
  bool ok = Parse(words[next++], pose.travelTime) && Parse(words[next++], pose.holdTime) &&
            Parse(words[next++], pose.leftEye) && Parse(words[next++], pose.rightEye) &&
            Parse(words[next++], pose.mouth) && Parse(words[next++], pose.flags) &&
            Parse(words[next++], pose.startTime);
  for (auto& value : pose.reserved) ok = ok && Parse(words[next++], value);
  for (auto& value : pose.servo) ok = ok && Parse(words[next++], value);
  if (!ok) return std::nullopt;
  return pose;
}

}  // namespace kz
