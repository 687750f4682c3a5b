#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// A program text cut into the statements the robot executes, each with the
// byte offsets of its first line and past its last: what a jump may land
// on. The lines between statements do nothing (blank lines, the editor's
// <medit> and <format> lines) or are lines the robot would not understand,
// which fail only when they are reached; they are no statements, only the
// offsets of those not understood are kept. So every line of the text costs
// a few times its own bytes at most, a blank line nothing.

// One line of a calculation.
struct CalcOperation {
  enum class Kind : std::uint8_t {
    kRead,
    kConstant,
    kAdd,
    kSubtract,
    kIfZero,
    kIfNotZero,
    kIfNotNegative,
    kWrite,
    kJump
  };
  Kind kind = Kind::kConstant;
  std::uint8_t size = 0;  // kRead, kWrite
  std::uint32_t offset = 0;
  // kRead, kWrite, kJump: the address; kConstant: the value as the robot's
  // 32-bit word (a negative constant in two's complement).
  std::uint32_t operand = 0;
};

struct TextStatement {
  enum class Kind : std::uint8_t {
    kBlock,  // <block name=...>: names what follows
    kCalculation,
    kStore,  // <mem_w ...>data</mem_w>, one value or a list
    kWaitTime,
    kWaitMotion,
    kJump,
    kPlay,
    kUnknown,  // a statement the robot would not understand, over one line or more
  };
  Kind kind = Kind::kUnknown;
  bool isPose = false;    // kBlock of type 0
  std::uint8_t size = 0;  // kStore
  // Whether lines not understood lie between this statement and the one
  // before, and the last of them.
  bool faultBefore = false;
  std::uint32_t lastFaultBefore = 0;
  std::uint32_t offset = 0;       // the first byte of its first line
  std::uint32_t end = 0;          // past the line end of its last line
  std::uint32_t address = 0;      // kStore, kJump
  std::uint32_t value = 0;        // kWaitTime: sixtieths, as the robot's 32-bit word
  std::uint32_t faultOffset = 0;  // kUnknown: the line that is not understood
  // kStore: `count` values of `size` bytes each from byte `first` of the
  // shared data; kCalculation: `count` operations from `first`; kBlock and
  // kPlay: the name, `count` bytes from byte `first` of the shared names.
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  // kJump: the index of the statement it lands on, found when it is first
  // taken (a jump anywhere in a long text then costs no search again).
  static constexpr std::uint32_t kNotTaken = 0xFFFFFFFF;
  std::uint32_t landing = kNotTaken;
};

struct TextStatements {
  std::vector<TextStatement> statements;  // in file order
  std::vector<CalcOperation> operations;
  std::string data;   // every store's values as the bytes it writes, little-endian
  std::string names;  // every block's and sound's name, one after the other
  // The offsets of the lines not understood that lie between statements, in
  // order; `faultAtEnd` when one follows the last statement, the last such
  // line `lastFaultAtEnd`.
  std::vector<std::uint32_t> unknownLines;
  bool faultAtEnd = false;
  std::uint32_t lastFaultAtEnd = 0;
  // For every kIndexBytes of the text, the first statement at or after its
  // start: a jump finds its statement among a few, anywhere in the text.
  static constexpr std::uint32_t kIndexBytes = 64;
  std::vector<std::uint32_t> index;

  std::string_view NameOf(const TextStatement& statement) const {
    return std::string_view(names).substr(statement.first, statement.count);
  }
  // The index of the first statement at or after `offset`, which lies in
  // the text; the count of statements when none is.
  std::size_t FirstFrom(std::uint32_t offset) const;
  // The memory all this holds, for a bound to be checked.
  std::size_t KeptBytes() const;
};

TextStatements ParseTextStatements(std::string_view text);

}  // namespace kz
