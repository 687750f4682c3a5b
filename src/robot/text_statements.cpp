/*
 * Parses a motion program text into a flat TextStatements. LineCursor yields trimmed lines with
 * byte offsets, and ParseTag and Attribute pick apart the one element on each line. Parser turns
 * each meaningful line, or group of lines for calculations and stores, into a TextStatement.
 * Operations, store bytes and names go into shared pools that statements point into by first and
 * count. Lines not understood are kept as offsets, and each statement marks whether any lie just
 * before it. A coarse index by text position lets FirstFrom find a statement by offset quickly.
 */
#include "robot/text_statements.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace kz {
namespace {

using Kind = TextStatement::Kind;
using Op = CalcOperation::Kind;

struct Line {
  std::string_view text;  // without its line end or indentation
  std::uint32_t offset = 0;
  std::uint32_t end = 0;  // past its line end
};

// The text's lines in order; CR LF and LF both end a line.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return position_ >= text_.size(); }
  // Past the line end of the line read last.
  std::uint32_t Position() const {
    // After a last line with no line end, position_ is one past the text, so it is clamped to the
    // size.
    return static_cast<std::uint32_t>(std::min(position_, text_.size()));
  }
  Line Next() {
    const std::size_t start = position_;
    std::size_t end = text_.find('\n', start);
    if (end == std::string_view::npos) end = text_.size();
    // Skipping the '\n' means a text that ends in a line end yields no empty last line.
    position_ = end + 1;
    std::string_view line = text_.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    std::size_t indent = 0;
    while (indent < line.size() && (line[indent] == '\t' || line[indent] == ' ')) ++indent;
    // Indentation is cut from the returned text, but offset still names the first byte of the
    // line.
    return {line.substr(indent), static_cast<std::uint32_t>(start), Position()};
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// One element on a line: <name attributes> rest, or <name attributes/>.
struct Tag {
  std::string_view name;
  std::string_view attributes;
  std::string_view rest;  // after the '>' of an opening tag
  bool selfClosing = false;
};

// Only the first element of a line is parsed; whatever follows its '>' is left in rest for the
// caller.
std::optional<Tag> ParseTag(std::string_view line) {
  if (!line.starts_with('<')) return std::nullopt;
  // A quoted name may hold '>'; no Shift_JIS character has a quote byte.
  std::size_t close = 1;
  // Quotes toggle, so for <block name="a>b"> the scan stops at the '>' after the closing quote,
  // not inside the name.
  for (bool quoted = false; close < line.size() && (quoted || line[close] != '>'); ++close)
    if (line[close] == '"') quoted = !quoted;
  // A line with no '>' outside quotes is no element.
  if (close == line.size()) return std::nullopt;
  Tag tag;
  std::string_view inside = line.substr(1, close - 1);
  tag.rest = line.substr(close + 1);
  if (inside.ends_with('/')) {
    tag.selfClosing = true;
    inside.remove_suffix(1);
  }
  const std::size_t space = inside.find(' ');
  tag.name = inside.substr(0, space);
  // attributes keeps its leading blank, which Attribute requires before each name.
  if (space != std::string_view::npos) tag.attributes = inside.substr(space);
  return tag;
}

std::optional<std::string_view> Attribute(std::string_view attributes, std::string_view name) {
  // Each attribute is a blank, its name, '=' and its value in quotes.
  for (std::size_t at = attributes.find(name); at != std::string_view::npos;
       at = attributes.find(name, at + 1)) {
    // The value starts after the name, the '=' and the opening quote.
    const std::size_t valueStart = at + name.size() + 2;
    // Occurrences inside another attribute are passed over: searching "size" in ` filesize="1"
    // size="2"` skips the first, which is preceded by 'e', and returns "2".
    if (at == 0 || attributes[at - 1] != ' ' ||
        attributes.substr(at + name.size()).substr(0, 2) != "=\"")
      continue;
    const std::size_t end = attributes.find('"', valueStart);
    // An unclosed quote ends the search with nothing.
    if (end == std::string_view::npos) return std::nullopt;
    return attributes.substr(valueStart, end - valueStart);
  }
  return std::nullopt;
}

// Decimal, or hexadecimal behind "0x".
std::optional<std::int64_t> Number(std::string_view text) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
    // from_chars would accept a minus sign in base 16 too; "0x-1" is refused here.
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be the number, so "12a" and " 12" fail.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Both signed and unsigned 32-bit spellings fit: "-1" and "0xFFFFFFFF" are accepted, but
  // "4294967296" is not.
  if (value > 0xFFFFFFFFLL || value < -0x80000000LL) return std::nullopt;
  return value;
}

std::optional<std::int64_t> NumberAttribute(const Tag& tag, std::string_view name) {
  const auto text = Attribute(tag.attributes, name);
  return text ? Number(*text) : std::nullopt;
}

std::optional<int> SizeAttribute(const Tag& tag) {
  const auto size = NumberAttribute(tag, "size");
  if (!size || (*size != 1 && *size != 2 && *size != 4)) return std::nullopt;
  return static_cast<int>(*size);
}

std::optional<std::uint32_t> AddressAttribute(const Tag& tag) {
  const auto address = NumberAttribute(tag, "adr");
  // Negative addresses are refused; anything up to 0xFFFFFFFF passes.
  if (!address || *address < 0) return std::nullopt;
  return static_cast<std::uint32_t>(*address);
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text), lines_(text) {}

  TextStatements Run() && {
    std::size_t faultsSeen = 0;  // lines not understood before the last statement
    while (!lines_.AtEnd()) {
      const Line line = lines_.Next();
      TextStatement statement;
      statement.offset = line.offset;
      // Blank lines and the medit and format tags make no statement.
      if (!Parse(line, statement)) continue;
      // end covers every line the statement consumed, so a multi-line store or calculation spans
      // all of them.
      statement.end = lines_.Position();
      // A single line not understood stays between the statements, kept as
      // its offset alone.
      if (statement.kind == Kind::kUnknown && statement.faultOffset == line.offset &&
          statement.end == line.end) {
        out_.unknownLines.push_back(line.offset);
        continue;
      }
      // faultBefore records whether unknown lines came since the previous statement, and
      // lastFaultBefore the last of them, which JumpTo compares with its target.
      statement.faultBefore = out_.unknownLines.size() > faultsSeen;
      if (statement.faultBefore) statement.lastFaultBefore = out_.unknownLines.back();
      faultsSeen = out_.unknownLines.size();
      // A broken store or calculation that read further lines has a later end and stays a kUnknown
      // statement, so a jump into its middle fails as inside a statement.
      out_.statements.push_back(statement);
    }
    // Unknown lines after the last statement are marked on the program as a whole, which Enter
    // checks past the last index.
    out_.faultAtEnd = out_.unknownLines.size() > faultsSeen;
    if (out_.faultAtEnd) out_.lastFaultAtEnd = out_.unknownLines.back();
    Index();
    // Grown by doubling, the lists give back what they do not hold.
    out_.statements.shrink_to_fit();
    out_.operations.shrink_to_fit();
    out_.data.shrink_to_fit();
    out_.names.shrink_to_fit();
    out_.unknownLines.shrink_to_fit();
    return std::move(out_);
  }

 private:
  void Index() {
    // There is one entry per kIndexBytes of text, plus two, so FirstFrom can read index[piece + 1]
    // for any offset inside the text.
    const std::size_t pieces = text_.size() / TextStatements::kIndexBytes + 2;
    out_.index.reserve(pieces);
    for (std::size_t piece = 0, next = 0; piece < pieces; ++piece) {
      // index[p] is the first statement that starts at or after p * kIndexBytes; statements are in
      // text order, so one pass fills every entry.
      const std::size_t start = piece * TextStatements::kIndexBytes;
      while (next < out_.statements.size() && out_.statements[next].offset < start) ++next;
      out_.index.push_back(static_cast<std::uint32_t>(next));
    }
  }

  // Fills `statement` from the line and those that belong to it; false for
  // a line that does nothing.
  bool Parse(const Line& line, TextStatement& statement) {
    if (line.text.empty()) return false;
    const auto tag = ParseTag(line.text);
    if (!tag) return Unknown(statement, line.offset);
    const std::string_view name = tag->name;
    // These tags only frame the program and carry nothing to run.
    if (name == "medit" || name == "/medit" || name == "format") return false;
    if (name == "block") {
      const auto blockName = Attribute(tag->attributes, "name");
      if (!blockName) return Unknown(statement, line.offset);
      statement.kind = Kind::kBlock;
      KeepName(*blockName, statement);
      const auto type = NumberAttribute(*tag, "type");
      // Only type 0 marks a pose block; a missing or different type does not.
      statement.isPose = type && *type == 0;
      return true;
    }
    if (name == "calc" && !tag->selfClosing) return ParseCalculation(statement);
    if (name == "mem_w" && !tag->selfClosing) return ParseStore(*tag, line, statement);
    if (name == "wait" && tag->selfClosing) {
      if (const auto ticks = NumberAttribute(*tag, "data")) {
        statement.kind = Kind::kWaitTime;
        // The robot's word: a negative wait is no way back in time.
        statement.value = static_cast<std::uint32_t>(*ticks);
        return true;
      }
      // Only the motion status is ever waited on.
      if (SizeAttribute(*tag) == 1 && AddressAttribute(*tag) == 0x0b43) {
        statement.kind = Kind::kWaitMotion;
        return true;
      }
    }
    if (name == "jump" && tag->selfClosing) {
      if (const auto target = AddressAttribute(*tag)) {
        statement.kind = Kind::kJump;
        statement.address = *target;
        return true;
      }
    }
    if (name == "play" && tag->selfClosing) {
      if (const auto file = Attribute(tag->attributes, "filename")) {
        statement.kind = Kind::kPlay;
        KeepName(*file, statement);
        return true;
      }
    }
    // Any other tag, or a known one with the wrong form or attributes, is a line not understood.
    return Unknown(statement, line.offset);
  }

  void KeepName(std::string_view name, TextStatement& statement) {
    // Names go into one shared pool; the statement keeps their start and length in first and
    // count.
    statement.first = static_cast<std::uint32_t>(out_.names.size());
    statement.count = static_cast<std::uint32_t>(name.size());
    out_.names += name;
  }

  bool ParseCalculation(TextStatement& statement) {
    statement.kind = Kind::kCalculation;
    statement.first = static_cast<std::uint32_t>(out_.operations.size());
    while (!lines_.AtEnd()) {
      const Line line = lines_.Next();
      // Lines are trimmed, so "</calc>" may be indented.
      if (line.text == "</calc>") {
        statement.count = static_cast<std::uint32_t>(out_.operations.size()) - statement.first;
        return true;
      }
      const auto operation = ParseOperation(line);
      if (!operation) {
        // The operations pushed so far are dropped, and the rest up to </calc> is swallowed with
        // the fault at the bad line.
        out_.operations.resize(statement.first);
        return Unknown(statement, line.offset, /*skipTo=*/"</calc>");
      }
      out_.operations.push_back(*operation);
    }
    out_.operations.resize(statement.first);
    // An unclosed calculation has consumed the rest of the text; its fault is its own opening
    // line.
    return Unknown(statement, statement.offset);  // never closed
  }

  static std::optional<CalcOperation> ParseOperation(const Line& line) {
    const auto tag = ParseTag(line.text);
    // An operation is a self-closing tag alone on its line, so a blank line or text after the tag
    // breaks the calculation.
    if (!tag || !tag->selfClosing || !tag->rest.empty()) return std::nullopt;
    CalcOperation operation;
    operation.offset = line.offset;
    const std::string_view name = tag->name;
    static constexpr std::pair<std::string_view, Op> kPlain[] = {{"add", Op::kAdd},
                                                                 {"sub", Op::kSubtract},
                                                                 {"eq", Op::kIfZero},
                                                                 {"ne", Op::kIfNotZero},
                                                                 {"ge", Op::kIfNotNegative}};
    for (const auto& [plainName, kind] : kPlain) {
      if (name == plainName) {
        operation.kind = kind;
        return operation;
      }
    }
    if (name == "mem_r" || name == "mem_w") {
      const auto size = SizeAttribute(*tag);
      const auto address = AddressAttribute(*tag);
      if (!size || !address) return std::nullopt;
      operation.kind = name == "mem_r" ? Op::kRead : Op::kWrite;
      operation.size = static_cast<std::uint8_t>(*size);
      operation.operand = *address;
      return operation;
    }
    if (name == "const") {
      const auto value = NumberAttribute(*tag, "data");
      if (!value) return std::nullopt;
      operation.kind = Op::kConstant;
      // Negative constants wrap: -1 is pushed as 0xFFFFFFFF.
      operation.operand = static_cast<std::uint32_t>(*value);
      return operation;
    }
    if (name == "jump") {
      const auto target = AddressAttribute(*tag);
      if (!target) return std::nullopt;
      operation.kind = Op::kJump;
      operation.operand = *target;
      return operation;
    }
    return std::nullopt;
  }

  // The data runs from the opening tag to </mem_w>, over as many lines as
  // it takes: one number, or words separated by commas.
  bool ParseStore(const Tag& tag, const Line& line, TextStatement& statement) {
    // Size and address are both required; if either is missing, only the opening line is unknown.
    const auto size = SizeAttribute(tag);
    const auto address = AddressAttribute(tag);
    if (!size || !address) return Unknown(statement, line.offset);
    // The closing tag ends a line; only each new line is searched for it, so
    // an array never closed costs its length, not its length squared.
    constexpr std::string_view kClose = "</mem_w>";
    std::string data;
    std::string_view piece = tag.rest;
    // tag.rest is searched first, so a one-line store never reads another line.
    while (piece.find(kClose) == std::string_view::npos) {
      // If the text ends without the closing tag, the whole store is unknown and the lines read
      // are consumed with it.
      if (lines_.AtEnd()) return Unknown(statement, line.offset);
      data += piece;
      // Each line break becomes a comma, so "1,2," followed by "3</mem_w>" becomes "1,2,,3".
      data += ',';
      piece = lines_.Next().text;
    }
    const std::size_t close = piece.find(kClose);
    // Nothing may follow the closing tag on its line.
    if (close + kClose.size() != piece.size()) return Unknown(statement, line.offset);
    data += piece.substr(0, close);
    statement.kind = Kind::kStore;
    statement.size = static_cast<std::uint8_t>(*size);
    statement.address = *address;
    // first marks where this store's bytes begin in data; count becomes the number of values.
    statement.first = static_cast<std::uint32_t>(out_.data.size());
    std::string_view rest = data;
    // Line breaks were joined as commas, so empty pieces at a line's end are
    // passed over; any other piece must be a number.
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      std::string_view piece = rest.substr(0, comma);
      // With no further comma, the piece is the rest and the loop ends after it.
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
        piece.remove_prefix(1);
      // The empty piece between ",," is skipped, so the example above yields three values.
      if (piece.empty()) continue;
      const auto value = Number(piece);
      if (!value) {
        // The bytes of values already encoded are removed again.
        out_.data.resize(statement.first);
        return Unknown(statement, line.offset);
      }
      // Values are little-endian and cut to size: 300 with size 1 stores 0x2C, and with size 2
      // stores 0x2C 0x01.
      for (int i = 0; i < *size; ++i) out_.data += static_cast<char>(*value >> (8 * i));
      ++statement.count;
    }
    // A store with no values at all is not understood.
    if (statement.count == 0) return Unknown(statement, line.offset);
    return true;
  }

  bool Unknown(TextStatement& statement, std::uint32_t faultOffset, std::string_view skipTo = {}) {
    statement.kind = Kind::kUnknown;
    statement.faultOffset = faultOffset;
    // The rest of a broken calculation still belongs to it: its lines are
    // no statements of their own.
    while (!skipTo.empty() && !lines_.AtEnd())
      if (lines_.Next().text == skipTo) break;
    // Returning true makes Run record the fault, either as a lone offset or as a statement.
    return true;
  }

  std::string_view text_;
  LineCursor lines_;
  TextStatements out_;
};

}  // namespace

std::size_t TextStatements::FirstFrom(std::uint32_t offset) const {
  // Only the statements that start in the offset's piece are searched. If none of them is at or
  // after offset, the result is index[piece + 1], the first one in a later piece.
  const std::size_t piece = offset / kIndexBytes;
  const auto first = statements.begin() + index[piece];
  const auto last = statements.begin() + index[piece + 1];
  const auto it = std::lower_bound(
      first, last, offset,
      [](const TextStatement& statement, std::uint32_t at) { return statement.offset < at; });
  return static_cast<std::size_t>(it - statements.begin());
}

std::size_t TextStatements::KeptBytes() const {
  // Counts capacity, not size, to give what the parsed program holds in memory.
  return statements.capacity() * sizeof(TextStatement) + index.capacity() * sizeof(std::uint32_t) +
         operations.capacity() * sizeof(CalcOperation) + data.capacity() + names.capacity() +
         unknownLines.capacity() * sizeof(std::uint32_t);
}

TextStatements ParseTextStatements(std::string_view text) { return Parser(text).Run(); }

}  // namespace kz
