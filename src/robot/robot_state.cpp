#include "robot/robot_state.h"

#include <algorithm>
#include <utility>

namespace kz {
namespace {

constexpr std::uint32_t kLowMemory = 0x10000;

bool Covers(std::uint32_t first, std::uint32_t end, std::uint32_t address) {
  return first <= address && address < end;
}

}  // namespace

RobotState::RobotState(Posture posture, RobotLayout layout) : layout_(layout), low_(kLowMemory, 0) {
  low_[robot_address::kPosture] = static_cast<std::uint8_t>(posture);
}

std::uint8_t RobotState::ByteAt(std::uint32_t address) const {
  if (Covers(robot_address::kTimer, robot_address::kTimer + 4, address))
    return static_cast<std::uint8_t>(time_ >> (8 * (address - robot_address::kTimer)));
  if (address < kLowMemory) return low_[address];
  const auto it = high_.find(address);
  return it == high_.end() ? 0 : it->second;
}

void RobotState::StoreByte(std::uint32_t address, std::uint8_t value) {
  if (address < kLowMemory)
    low_[address] = value;
  else
    high_[address] = value;
}

std::uint32_t RobotState::Read(std::uint32_t address, int size) const {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | ByteAt(address + static_cast<std::uint32_t>(i));
  return value;
}

void RobotState::Write(std::uint32_t address, int size, std::uint32_t value, std::uint32_t offset) {
  for (int i = 0; i < size; ++i)
    StoreByte(address + static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(value >> (8 * i)));
  Triggered(address, address + static_cast<std::uint32_t>(size), offset);
}

void RobotState::WriteBytes(std::uint32_t address, std::string_view bytes, std::uint32_t offset) {
  if (address < kLowMemory && kLowMemory - address >= bytes.size())
    std::copy(bytes.begin(), bytes.end(), low_.begin() + address);
  else
    for (std::size_t i = 0; i < bytes.size(); ++i)
      StoreByte(address + static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(bytes[i]));
  Triggered(address, address + static_cast<std::uint32_t>(bytes.size()), offset);
}

void RobotState::Triggered(std::uint32_t first, std::uint32_t end, std::uint32_t offset) {
  using namespace robot_address;
  if (Covers(first, end, kTorque)) Record(RobotEvent::Kind::kTorque, offset).on = Read(kTorque, 2);
  if (layout_.soundByStore && Covers(first, end, kSoundTrigger) && Read(kSoundTrigger, 1)) {
    std::string name;
    for (std::uint32_t a = kSoundName; a < kSoundName + 255 && ByteAt(a) != 0; ++a)
      name += static_cast<char>(ByteAt(a));
    PlaySound(std::move(name), offset);
  }
  if (Covers(first, end, kMotionTime)) {
    RobotEvent& move = Record(RobotEvent::Kind::kMove, offset);
    for (int k = 0; k < kServoCount; ++k)
      move.servos[static_cast<std::size_t>(k)] =
          static_cast<std::int16_t>(Read(kFirstServoTarget + 4 * static_cast<std::uint32_t>(k), 2));
    for (int i = 0; i < kLedWords; ++i)
      move.leds[static_cast<std::size_t>(i)] =
          static_cast<std::uint16_t>(Read(layout_.ledWords + 2 * static_cast<std::uint32_t>(i), 2));
    move.travel = static_cast<int>(Read(kMotionTime, 2));
    if (inPoseBlock_) move.block = block_;
    motionEnd_ = time_ + move.travel;
  }
}

void RobotState::WaitForMotion() { time_ = std::max(time_, motionEnd_); }

void RobotState::PlaySound(std::string file, std::uint32_t offset) {
  Record(RobotEvent::Kind::kSound, offset).file = std::move(file);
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

std::optional<DryRunError> RobotState::Step(std::uint32_t offset) {
  if (time_ > kDryRunTickLimit) return DryRunError{DryRunFault::kTimeLimit, offset, time_};
  if (++steps_ > kDryRunStepLimit) return DryRunError{DryRunFault::kStepLimit, offset, steps_ - 1};
  if (events_.size() > kDryRunEventLimit)
    return DryRunError{DryRunFault::kEventLimit, offset, static_cast<std::int64_t>(events_.size())};
  return std::nullopt;
}

DryRun RobotState::Finish(std::optional<DryRunError> error) && {
  DryRun run;
  run.events = std::move(events_);
  run.endTime = time_;
  run.error = error;
  return run;
}

}  // namespace kz
