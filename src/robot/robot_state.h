#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "robot/dry_run.h"

namespace kz {

// Where the robot keeps what programs talk to it through.
namespace robot_address {
inline constexpr std::uint32_t kTorque = 0x0048;
inline constexpr std::uint32_t kTimer = 0x0080;  // 4 bytes, sixtieths since the start
inline constexpr std::uint32_t kSoundName = 0x0400;
inline constexpr std::uint32_t kSoundTrigger = 0x01e0;
inline constexpr std::uint32_t kPoseArray = 0x0a00;
inline constexpr std::uint32_t kFirstServoTarget = 0x0a04;  // then one every 4 bytes
inline constexpr std::uint32_t kMotionTime = 0x0b00;
inline constexpr std::uint32_t kMotionStatus = 0x0b43;
inline constexpr std::uint32_t kPosture = 0x0f82;
}  // namespace robot_address

// The two program forms lay out the pose array's tail differently, and only
// the binary form plays a sound by a store.
struct RobotLayout {
  std::uint32_t ledWords = 0;  // the seven LED words of the pose array
  bool soundByStore = false;   // a store to kSoundTrigger plays the name at kSoundName
};

// The robot as a running program sees it: its memory, its clock and the
// move under way, and what it has done so far. Memory never written reads
// as 0, the timer reads as the robot's time, the posture as given.
class RobotState {
 public:
  RobotState(Posture posture, RobotLayout layout);

  // Little-endian, zero-extended; `size` is 1, 2 or 4. A write fails only
  // when the memory kept above the first 64 KiB would pass its limit.
  std::uint32_t Read(std::uint32_t address, int size);
  std::optional<DryRunError> Write(std::uint32_t address, int size, std::uint32_t value,
                                   std::uint32_t offset);
  std::optional<DryRunError> WriteBytes(std::uint32_t address, std::string_view bytes,
                                        std::uint32_t offset);

  void Wait(std::int64_t ticks) { time_ += ticks; }
  // Until the move under way has taken its motion time.
  void WaitForMotion();
  void PlaySound(std::string_view file, std::uint32_t offset);

  // The block the program is in; a move inside a pose's block carries its
  // name. The name is borrowed: it must live as long as this state.
  void EnterBlock(std::string_view name, bool isPose);

  // Counts `steps` more at `offset` (a statement or instruction is one);
  // the error when the run has gone on too long to have an end.
  std::optional<DryRunError> Step(std::uint32_t offset, std::int64_t steps = 1);

  DryRun Finish(std::optional<DryRunError> error) &&;

 private:
  using Piece = std::array<std::uint8_t, kDryRunHighPieceBytes>;

  std::uint8_t ByteAt(std::uint32_t address) const;
  // The piece of memory above the first 64 KiB that holds `address`;
  // nullptr when it was never written and `create` is false, or when a new
  // one would pass the limit.
  Piece* HighPiece(std::uint32_t address, bool create);
  // Turns a store that covered one of the robot's triggers into its event.
  void Triggered(std::uint32_t first, std::uint32_t size, std::uint32_t offset);
  RobotEvent& Record(RobotEvent::Kind kind, std::uint32_t offset);

  RobotLayout layout_;
  std::vector<std::uint8_t> low_;  // the first 64 KiB, where nearly every store goes
  std::unordered_map<std::uint32_t, Piece> high_;  // by address / kDryRunHighPieceBytes
  std::int64_t time_ = 0;
  std::int64_t motionEnd_ = 0;
  std::int64_t steps_ = 0;
  std::string_view block_;
  bool inPoseBlock_ = false;
  std::vector<RobotEvent> events_;
  std::size_t nameBytes_ = 0;  // of the events' blocks and files
  bool readPosture_ = false;
};

}  // namespace kz
