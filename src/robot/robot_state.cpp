/*
 * Simulates the robot for a dry run. Memory is a zeroed 64 KiB block, plus fixed-size pieces above
 * it that are created when first written; the timer bytes are read from the simulated clock.
 * Stores go through WriteBytes, which then calls Triggered to turn stores that cover the torque,
 * sound or motion-time addresses into recorded events. Wait, WaitForMotion and Step advance time
 * and count work against the dry-run limits, and Finish moves everything into a DryRun at the end.
 */
#include "robot/robot_state.h"

#include <algorithm>
#include <utility>

namespace kz {
namespace {

constexpr std::uint32_t kLowMemory = 0x10000;
constexpr std::size_t kHighPieceLimit = kDryRunHighMemoryLimit / kDryRunHighPieceBytes;

// Whether the `size` bytes from `first` hold `address`; a store may wrap
// past the top of the address space to 0.
bool Covers(std::uint32_t first, std::uint32_t size, std::uint32_t address) {
  // Unsigned subtraction makes this one comparison: a 2-byte store at 0xFFFFFFFF covers address 0,
  // since 0 - 0xFFFFFFFF wraps to 1 and 1 < 2.
  return address - first < size;
}

}  // namespace

RobotState::RobotState(Posture posture, RobotLayout layout) : layout_(layout), low_(kLowMemory, 0) {
  // Programs find the posture as a byte of memory; Read notes any read that covers it.
  low_[robot_address::kPosture] = static_cast<std::uint8_t>(posture);
}

std::uint8_t RobotState::ByteAt(std::uint32_t address) const {
  // The four timer bytes always come from time_, little-endian, whatever was stored there: at time
  // 300 (0x12C) the byte at kTimer reads 0x2C and the next one 0x01.
  if (Covers(robot_address::kTimer, 4, address))
    return static_cast<std::uint8_t>(time_ >> (8 * (address - robot_address::kTimer)));
  if (address < kLowMemory) return low_[address];
  // A high address that was never written has no piece and reads as 0 without creating one.
  const auto it = high_.find(address / kDryRunHighPieceBytes);
  return it == high_.end() ? 0 : it->second[address % kDryRunHighPieceBytes];
}

RobotState::Piece* RobotState::HighPiece(std::uint32_t address, bool create) {
  const std::uint32_t key = address / kDryRunHighPieceBytes;
  if (const auto it = high_.find(key); it != high_.end()) return &it->second;
  // Once kHighPieceLimit pieces exist, new pieces are refused, but pieces already made stay
  // writable.
  if (!create || high_.size() >= kHighPieceLimit) return nullptr;
  return &high_.emplace(key, Piece{}).first->second;
}

std::uint32_t RobotState::Read(std::uint32_t address, int size) {
  if (Covers(address, static_cast<std::uint32_t>(size), robot_address::kPosture))
    readPosture_ = true;
  std::uint32_t value = 0;
  // The value is built from the highest byte down, so bytes 0x34 and 0x12 at address and address+1
  // read as 0x1234 with size 2.
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | ByteAt(address + static_cast<std::uint32_t>(i));
  return value;
}

std::optional<DryRunError> RobotState::Write(std::uint32_t address, int size, std::uint32_t value,
                                             std::uint32_t offset) {
  std::uint8_t bytes[4];
  // Little-endian: the lowest `size` bytes of value, lowest first.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return WriteBytes(
      address,
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)),
      offset);
}

std::optional<DryRunError> RobotState::WriteBytes(std::uint32_t address, std::string_view bytes,
                                                  std::uint32_t offset) {
  // In runs: the rest of the first 64 KiB, or of a piece above them.
  for (std::size_t done = 0; done < bytes.size();) {
    const std::uint32_t at = address + static_cast<std::uint32_t>(done);
    std::uint8_t* target = nullptr;
    std::size_t room = 0;
    // Each pass copies up to the end of the low block or of the current piece, so a store that
    // straddles 0x10000 or a piece boundary is split across them.
    if (at < kLowMemory) {
      target = low_.data() + at;
      room = kLowMemory - at;
    } else {
      Piece* piece = HighPiece(at, true);
      // A store that fails here keeps the bytes copied before the limit was reached and fires no
      // trigger.
      if (!piece)
        return DryRunError{DryRunFault::kMemoryLimit, offset,
                           static_cast<std::int64_t>(kDryRunHighMemoryLimit)};
      target = piece->data() + at % kDryRunHighPieceBytes;
      room = kDryRunHighPieceBytes - at % kDryRunHighPieceBytes;
    }
    const std::size_t count = std::min(room, bytes.size() - done);
    std::copy_n(bytes.data() + done, count, target);
    done += count;
  }
  // Triggers are checked only after every byte is in place, so a move reads the targets written by
  // this very store.
  Triggered(address, static_cast<std::uint32_t>(bytes.size()), offset);
  return std::nullopt;
}

void RobotState::Triggered(std::uint32_t first, std::uint32_t size, std::uint32_t offset) {
  using namespace robot_address;
  // When one store covers several triggers, the events are recorded in this order: torque, sound,
  // move. Torque counts as on for any nonzero 2-byte word.
  if (Covers(first, size, kTorque)) Record(RobotEvent::Kind::kTorque, offset).on = Read(kTorque, 2);
  if (layout_.soundByStore && Covers(first, size, kSoundTrigger) && Read(kSoundTrigger, 1)) {
    std::string name;
    // The name runs from kSoundName to the first zero byte, and is at most 255 bytes.
    for (std::uint32_t a = kSoundName; a < kSoundName + 255 && ByteAt(a) != 0; ++a)
      name += static_cast<char>(ByteAt(a));
    PlaySound(name, offset);
  }
  if (Covers(first, size, kMotionTime)) {
    // Targets, LEDs and motion time are all read at the moment the motion time is stored, so the
    // pose array must be written before it.
    RobotEvent& move = Record(RobotEvent::Kind::kMove, offset);
    for (int k = 0; k < kServoCount; ++k)
      move.servos[static_cast<std::size_t>(k)] =
          static_cast<std::int16_t>(Read(kFirstServoTarget + 4 * static_cast<std::uint32_t>(k), 2));
    for (int i = 0; i < kLedWords; ++i)
      move.leds[static_cast<std::size_t>(i)] =
          static_cast<std::uint16_t>(Read(layout_.ledWords + 2 * static_cast<std::uint32_t>(i), 2));
    move.travel = static_cast<int>(Read(kMotionTime, 2));
    if (inPoseBlock_) {
      move.block = block_;
      // A block name counts against the name limit each time a move carries it.
      nameBytes_ += block_.size();
    }
    // The move ends travel ticks from now. WaitForMotion jumps to that point, or stays put if it
    // has already passed.
    motionEnd_ = time_ + move.travel;
  }
}

void RobotState::WaitForMotion() { time_ = std::max(time_, motionEnd_); }

void RobotState::PlaySound(std::string_view file, std::uint32_t offset) {
  Record(RobotEvent::Kind::kSound, offset).file = file;
  nameBytes_ += file.size();
}

void RobotState::EnterBlock(std::string_view name, bool isPose) {
  block_ = name;
  inPoseBlock_ = isPose;
}

RobotEvent& RobotState::Record(RobotEvent::Kind kind, std::uint32_t offset) {
  RobotEvent& event = events_.emplace_back();
  event.kind = kind;
  event.time = time_;
  event.offset = offset;
  return event;
}

std::optional<DryRunError> RobotState::Step(std::uint32_t offset, std::int64_t steps) {
  // The time check uses the clock before this step. The step count is checked before it grows, so
  // a failing step is not added.
  if (time_ > kDryRunTickLimit) return DryRunError{DryRunFault::kTimeLimit, offset, time_};
  if (steps_ + steps > kDryRunStepLimit)
    return DryRunError{DryRunFault::kStepLimit, offset, steps_};
  steps_ += steps;
  // Event and name limits are checked here, after earlier steps have passed them, not at the
  // Record call that passed them.
  if (events_.size() > kDryRunEventLimit)
    return DryRunError{DryRunFault::kEventLimit, offset, static_cast<std::int64_t>(events_.size())};
  if (nameBytes_ > kDryRunNameBytesLimit)
    return DryRunError{DryRunFault::kNameLimit, offset, static_cast<std::int64_t>(nameBytes_)};
  return std::nullopt;
}

// Rvalue-qualified: the events are moved out, so this is called once, at the end of a run.
DryRun RobotState::Finish(std::optional<DryRunError> error) && {
  DryRun run;
  run.events = std::move(events_);
  run.endTime = time_;
  run.error = error;
  run.steps = steps_;
  run.readPosture = readPosture_;
  return run;
}

}  // namespace kz
