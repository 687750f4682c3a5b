#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/pose.h"

namespace kz {

// What the robot does when it runs a program, found by running the program
// here without a robot: the dry run. Times are sixtieths of a second from the
// program's start.

inline constexpr int kTicksPerSecond = 60;
inline constexpr int kLedWords = 7;  // left eye RGB, right eye RGB, mouth

// The robot's posture state as its program reads it at 0x0f82.
enum class Posture : std::uint8_t { kStanding = 0, kGround = 1, kChair = 2 };

// A run stops with an error rather than hang: past a day of robot time, or
// past this many steps, it has no end. A step is a statement, an instruction
// or one operation of a calculation; a store takes one more for every
// kDryRunBytesPerStep bytes it writes. Steps that jump all over a program of
// 16 MiB wait on the memory each time: the limit keeps such a run well under
// a second. (180 poses looped 100 times take about 180,000 steps; a
// synchronised start waits 13 steps every WAIT_SYNCHRO_TIME.)
inline constexpr std::int64_t kDryRunTickLimit = 24LL * 60 * 60 * kTicksPerSecond;
inline constexpr std::int64_t kDryRunStepLimit = 500'000;
inline constexpr std::size_t kDryRunBytesPerStep = 64;
// Nor does a run keep more events than this: a program that only moves,
// without waiting, would otherwise fill memory within its steps. (180 poses
// looped 100 times make 18,000.) Nor more of their names (a move's block, a
// sound's file) than this in all, each event holding its own copy.
inline constexpr std::size_t kDryRunEventLimit = 200'000;
inline constexpr std::size_t kDryRunNameBytesLimit = 16u << 20;
// The robot keeps what programs use in its first 64 KiB; a run keeps at most
// this much more above, in pieces of kDryRunHighPieceBytes that each store
// into them takes whole.
inline constexpr std::size_t kDryRunHighMemoryLimit = 1u << 20;
inline constexpr std::size_t kDryRunHighPieceBytes = 256;

struct RobotEvent {
  enum class Kind { kMove, kSound, kTorque };
  Kind kind = Kind::kMove;
  std::int64_t time = 0;
  std::uint32_t offset = 0;  // where in the program it happened

  // A move: the motion time was written. The targets are the pose array's
  // words as they stood, relative to the standard values.
  std::array<std::int16_t, kServoCount> servos{};
  std::array<std::uint16_t, kLedWords> leds{};
  int travel = 0;
  std::string block;  // the pose's block name (CP932), when the move follows one

  std::string file;  // a sound: the file played (CP932)
  bool on = false;   // a torque switch
};

enum class DryRunFault {
  kJumpNotToLineStart,  // program text: a jump into a line, or past the text
  kJumpOutsideImage,    // binary: a jump that leaves the image
  kUnknownStatement,    // program text
  kUnknownInstruction,  // binary
  kPoseArraySize,       // a pose array that is not 128 words (text) or bytes (binary)
  kStackUnderflow,      // a calculation takes a value it never pushed
  kPastTheEnd,          // binary: no end instruction before the image ends
  kTimeLimit,
  kStepLimit,
  kEventLimit,
  kNameLimit,    // the events' names pass kDryRunNameBytesLimit
  kMemoryLimit,  // stores above the first 64 KiB pass kDryRunHighMemoryLimit
};

struct DryRunError {
  DryRunFault fault = DryRunFault::kUnknownStatement;
  std::uint32_t offset = 0;  // of the statement or instruction that failed
  std::int64_t detail = 0;   // the jump target, the opcode or the size found
};

struct DryRun {
  std::vector<RobotEvent> events;
  std::int64_t endTime = 0;  // where the program ended, or where it stopped
  std::optional<DryRunError> error;
  std::int64_t steps = 0;  // what it cost, counted as against kDryRunStepLimit
  // Whether the program read the posture: one that did not runs alike in
  // every posture.
  bool readPosture = false;
};

// The error in a sentence (English, as the command line and its JSON give it).
std::string DryRunErrorText(const DryRunError& error);

}  // namespace kz
