#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// A program text cut into the statements the robot executes, each at the
// byte offset of its first line: what a jump may land on. Lines the robot
// would not understand become kUnknown and fail only when they are reached.

// One line of a calculation.
struct CalcOperation {
  enum class Kind {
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
  std::uint32_t offset = 0;
  int size = 0;               // kRead, kWrite
  std::uint32_t address = 0;  // kRead, kWrite, kJump
  std::int64_t value = 0;     // kConstant
};

struct TextStatement {
  enum class Kind {
    kLabel,  // blank lines and the editor's <medit> groups but their block
    kBlock,  // <block name=...>: names what follows
    kCalculation,
    kStore,  // <mem_w ...>data</mem_w>, one value or a list
    kWaitTime,
    kWaitMotion,
    kJump,
    kPlay,
    kUnknown,
  };
  Kind kind = Kind::kLabel;
  std::uint32_t offset = 0;       // the first byte of its first line
  std::uint32_t faultOffset = 0;  // kUnknown: the line that is not understood
  std::string name;               // kBlock: the block's name; kPlay: the file
  bool isPose = false;            // kBlock of type 0
  int size = 0;                   // kStore
  std::uint32_t address = 0;      // kStore, kJump
  std::int64_t value = 0;         // kWaitTime
  // kStore: `count` values of `size` bytes each from byte `first` of the
  // shared data; kCalculation: `count` operations from `first`.
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

struct TextStatements {
  std::vector<TextStatement> statements;  // in file order
  std::vector<CalcOperation> operations;
  std::string data;  // every store's values as the bytes it writes, little-endian
};

TextStatements ParseTextStatements(std::string_view text);

}  // namespace kz
