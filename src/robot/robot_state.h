#pragma once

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

  // Little-endian, zero-extended; `size` is 1, 2 or 4.
  std::uint32_t Read(std::uint32_t address, int size) const;
  void Write(std::uint32_t address, int size, std::uint32_t value, std::uint32_t offset);
  void WriteBytes(std::uint32_t address, std::string_view bytes, std::uint32_t offset);

  void Wait(std::int64_t ticks) { time_ += ticks; }
  // Until the move under way has taken its motion time.
  void WaitForMotion();
  void PlaySound(std::string file, std::uint32_t offset);

  // The block the program is in; a move inside a pose's block carries its name.
  void EnterBlock(std::string_view name, bool isPose);

  // Counts one statement or instruction at `offset`; the error when the run
  // has gone on too long to have an end.
  std::optional<DryRunError> Step(std::uint32_t offset);

  DryRun Finish(std::optional<DryRunError> error) &&;

 private:
  std::uint8_t ByteAt(std::uint32_t address) const;
  void StoreByte(std::uint32_t address, std::uint8_t value);
  // Turns a store that covered one of the robot's triggers into its event.
  void Triggered(std::uint32_t first, std::uint32_t end, std::uint32_t offset);
  RobotEvent& Record(RobotEvent::Kind kind, std::uint32_t offset);

  RobotLayout layout_;
  std::vector<std::uint8_t> low_;  // the first 64 KiB, where nearly every store goes
  std::unordered_map<std::uint32_t, std::uint8_t> high_;
  std::int64_t time_ = 0;
  std::int64_t motionEnd_ = 0;
  std::int64_t steps_ = 0;
  std::string block_;
  bool inPoseBlock_ = false;
  std::vector<RobotEvent> events_;
};

}  // namespace kz
