/*
 * Reads a line-based figure description. Each line loses its '#' comment and is split into words,
 * and the first word selects a box or offset vector, a servo's axis, limit or speed, or a part's
 * mass. Parse writes into a FigureData through maps from part names to its fields and records
 * which entries appeared. It fails with the bad line's number, or with 0 when entries are missing
 * at the end. The built-in text, with every entry required, becomes StandardFigure, which supplies
 * the masses, limits and speeds a user's text leaves out.
 */
#include "figure/figure_data.h"

#include <charconv>
#include <cmath>
#include <map>
#include <vector>

namespace kz {
namespace {

constexpr std::string_view kStandardText =
#include "figure/kazo_figure_text.inc"
    ;

std::vector<std::string_view> Words(std::string_view line) {
  // Everything from '#' on is dropped first, so a comment can follow values on the same line.
  if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const auto start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    // When a word runs to the end of the line, find_first_of returns npos, and min turns that into
    // the line's size.
    const auto stop = std::min(line.find_first_of(" \t\r", start), line.size());
    words.push_back(line.substr(start, stop - start));
    at = stop;
  }
  return words;
}

std::optional<double> Number(std::string_view word) {
  double value = 0;
  // from_chars accepts no leading '+' or space, and the whole word must be consumed, so "1.5mm" is
  // refused.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars takes "inf" and "nan", which no measurement is.
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<Vec3> Triple(const std::vector<std::string_view>& words) {
  // A valid line has exactly five words: the keyword, the name and three numbers, as in "box head
  // 40 30 50".
  if (words.size() != 5) return std::nullopt;
  const auto x = Number(words[2]), y = Number(words[3]), z = Number(words[4]);
  if (!x || !y || !z) return std::nullopt;
  return Vec3{*x, *y, *z};
}

std::optional<Vec3> Axis(std::string_view sign, std::string_view axis) {
  // A sign other than "+" or "-" maps to 0 and is refused. For example, "- y" gives (0, -1, 0).
  const double s = sign == "+" ? 1.0 : sign == "-" ? -1.0 : 0.0;
  if (s == 0.0) return std::nullopt;
  if (axis == "x") return Vec3{s, 0, 0};
  if (axis == "y") return Vec3{0, s, 0};
  if (axis == "z") return Vec3{0, 0, s};
  return std::nullopt;
}

// The index (ID - 2) of the servo ID in `word`.
std::optional<std::size_t> ServoIndex(std::string_view word) {
  int id = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), id);
  // For example, ID 2 gives index 0, and the highest accepted ID is kServoCount + 1.
  if (error != std::errc() || end != word.data() + word.size() || id < 2 || id >= 2 + kServoCount)
    return std::nullopt;
  return static_cast<std::size_t>(id - 2);
}

// The figure in `text`. Without `defaults` every entry must be there (the
// standard figure); with them, masses, limits and speeds not given keep
// theirs.
std::optional<FigureData> Parse(std::string_view text, int* badLine, const FigureData* defaults) {
  FigureData data;
  if (defaults) {
    data.masses = defaults->masses;
    data.limits = defaults->limits;
    data.speeds = defaults->speeds;
  }
  const std::map<std::string_view, Vec3*> boxes = {
      {"pelvis", &data.pelvis},      {"torso", &data.torso},    {"head", &data.head},
      {"thigh", &data.thigh},        {"shin", &data.shin},      {"foot", &data.foot},
      {"upper_arm", &data.upperArm}, {"forearm", &data.forearm}};
  const std::map<std::string_view, Vec3*> offsets = {
      {"hip", &data.hip},           {"waist", &data.waist}, {"neck", &data.neck},
      {"shoulder", &data.shoulder}, {"knee", &data.knee},   {"ankle", &data.ankle},
      {"elbow", &data.elbow},       {"sole", &data.sole},   {"hand", &data.hand}};
  auto& m = data.masses;
  const std::map<std::string_view, double*> masses = {
      {"pelvis", &m.pelvis},      {"torso", &m.torso},    {"head", &m.head},
      {"thigh", &m.thigh},        {"shin", &m.shin},      {"foot", &m.foot},
      {"upper_arm", &m.upperArm}, {"forearm", &m.forearm}};
  // The box and offset names are disjoint, so `seen`, which is keyed by name alone, reaches
  // boxes.size() + offsets.size() entries only when every one of them was given.
  std::map<std::string_view, bool> seen, massSeen;
  std::array<bool, kServoCount> axisSeen{}, limitSeen{}, speedSeen{};

  int number = 0;
  // Reports the failing line through badLine when one is given. A value of 0 means the text ended
  // with entries still missing.
  const auto fail = [&](int line) -> std::optional<FigureData> {
    if (badLine) *badLine = line;
    return std::nullopt;
  };
  // Editors on other systems may save the user's copy with a UTF-8 mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    ++number;
    const auto newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    const auto words = Words(line);
    if (words.empty()) continue;
    // Each servo line needs a valid ID as its second word before its own word count is checked.
    if (words[0] == "axis" || words[0] == "limit" || words[0] == "speed") {
      const auto servo = words.size() >= 2 ? ServoIndex(words[1]) : std::nullopt;
      if (!servo) return fail(number);
      if (words[0] == "axis") {
        const auto axis = words.size() == 4 ? Axis(words[2], words[3]) : std::nullopt;
        if (!axis) return fail(number);
        data.axes[*servo] = *axis;
        axisSeen[*servo] = true;
      } else if (words[0] == "limit") {
        const auto low = words.size() == 4 ? Number(words[2]) : std::nullopt;
        const auto high = words.size() == 4 ? Number(words[3]) : std::nullopt;
        // Equal bounds pass; only a reversed range fails.
        if (!low || !high || *low > *high) return fail(number);
        data.limits[*servo] = {*low, *high};
        limitSeen[*servo] = true;
      } else {
        // A servo that cannot turn at all would make every move too fast.
        const auto speed = words.size() == 3 ? Number(words[2]) : std::nullopt;
        if (!speed || *speed <= 0) return fail(number);
        data.speeds[*servo] = *speed;
        speedSeen[*servo] = true;
      }
      continue;
    }
    if (words[0] == "mass") {
      // A later line for the same name overwrites the earlier value. A single part may weigh 0.
      const auto entry = words.size() == 3 ? masses.find(words[1]) : masses.end();
      const auto grams = words.size() == 3 ? Number(words[2]) : std::nullopt;
      if (entry == masses.end() || !grams || *grams < 0) return fail(number);
      *entry->second = *grams;
      massSeen[words[1]] = true;
      continue;
    }
    // The table is chosen before the keyword is checked, so that box and offset share one lookup.
    // Any other first word fails on the next line.
    const auto& table = words[0] == "box" ? boxes : offsets;
    if ((words[0] != "box" && words[0] != "offset") || words.size() < 2) return fail(number);
    const auto entry = table.find(words[1]);
    const auto value = Triple(words);
    if (entry == table.end() || !value) return fail(number);
    // A solid without extent would draw nothing and frame nothing.
    if (&table == &boxes && (value->x <= 0 || value->y <= 0 || value->z <= 0)) return fail(number);
    *entry->second = *value;
    seen[words[1]] = true;
  }
  if (seen.size() != boxes.size() + offsets.size()) return fail(0);
  // Boxes, offsets and axes are required even in a user's text, because the defaults supply only
  // masses, limits and speeds.
  for (const bool axis : axisSeen)
    if (!axis) return fail(0);
  if (!defaults) {
    if (massSeen.size() != masses.size()) return fail(0);
    for (std::size_t k = 0; k < kServoCount; ++k)
      if (!limitSeen[k] || !speedSeen[k]) return fail(0);
  }
  // A weightless figure has no centre of mass to balance.
  double total = 0;
  // The sum runs over the final values, defaults included, so a user's text that sets every mass
  // to 0 still fails here.
  for (const auto& [name, grams] : masses) total += *grams;
  if (total <= 0) return fail(0);
  return data;
}

}  // namespace

std::optional<FigureData> ParseFigureData(std::string_view text, int* badLine) {
  // A user's text is parsed on top of the standard figure, which is built on first use.
  return Parse(text, badLine, &StandardFigure());
}

const FigureData& StandardFigure() {
  // A function-local static, so the built-in text is parsed only once, on the first call.
  static const FigureData figure = *Parse(kStandardText, nullptr, nullptr);
  return figure;
}

std::string_view StandardFigureText() { return kStandardText; }

}  // namespace kz
