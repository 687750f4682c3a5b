/*
 * Interprets a binary program image as a dry run. BinaryRun walks instructions from a start
 * address and reports each step, wait, store and motion wait to a RobotState. It stops at the end
 * instruction or the first error. Instructions use robot addresses; base_ maps them to image
 * offsets, and errors record those offsets. Execute decodes one instruction and returns the next
 * address. Calculate runs the stack-based calculation until its store or its conditional jump.
 * DispatchStart reads a motion's start address from its dispatch entry.
 */
#include "robot/binary_program_run.h"

#include <vector>

#include "formats/binary_program.h"
#include "robot/robot_state.h"

namespace kz {
namespace {

// The binary pose array holds 128 bytes; its LED words start at byte 112.
constexpr std::uint32_t kPoseArrayBytes = 128;
// The LED words lie 112 bytes into the pose array.
constexpr RobotLayout kBinaryLayout{robot_address::kPoseArray + 112, true};

class BinaryRun {
 public:
  BinaryRun(std::string_view image, std::uint32_t base)
      : image_(image), base_(base), robot_(Posture::kStanding, kBinaryLayout) {}

  // Run is callable only on an rvalue because it moves robot_ into Finish; RunBinaryProgram calls
  // it on a temporary.
  DryRun Run(std::uint32_t start) && {
    if (!Inside(start)) {
      error_ = DryRunError{DryRunFault::kJumpOutsideImage, 0, start};
      // A start outside the image has no file offset, so the offset is 0 and the detail holds the
      // start address.
      return std::move(robot_).Finish(error_);
    }
    std::uint32_t at = start;
    while (true) {
      // One step is charged before each instruction; an error from Step, such as a limit, ends the
      // run.
      if (auto error = robot_.Step(at - base_)) return std::move(robot_).Finish(error);
      const auto next = Execute(at);
      // nullopt means the failing instruction has already stored its error in error_ through Stop.
      if (!next) return std::move(robot_).Finish(error_);
      if (*next == kEnded) return std::move(robot_).Finish(std::nullopt);
      at = *next;
    }
  }

 private:
  static constexpr std::uint32_t kEnded = 0xFFFFFFFF;

  bool Inside(std::uint32_t address) const {
    // The base is checked first, so the unsigned subtraction cannot wrap.
    return address >= base_ && address - base_ < image_.size();
  }
  // `count` bytes at `address`, all inside the image.
  bool Has(std::uint32_t address, std::uint32_t count) const {
    // The check subtracts from the size so that address plus count cannot overflow.
    return Inside(address) && image_.size() - (address - base_) >= count;
  }
  std::uint8_t Byte(std::uint32_t address) const {
    return static_cast<std::uint8_t>(image_[address - base_]);
  }
  std::uint32_t Number(std::uint32_t address, int size) const {
    std::uint32_t value = 0;
    // Bytes are little-endian: 10 27 read with size 2 gives 0x2710, which is 10000.
    for (int i = size - 1; i >= 0; --i)
      value = (value << 8) | Byte(address + static_cast<std::uint32_t>(i));
    return value;
  }

  // The address of the next instruction, kEnded, or nullopt after an error.
  std::optional<std::uint32_t> Execute(std::uint32_t at) {
    if (!Has(at, 1)) return PastTheEnd(at);
    const std::uint8_t opcode = Byte(at);
    switch (opcode) {
      case 0xC0:
        return Calculate(at);
      case 0x88:
      case 0x89:
      case 0x8A: {
        // The three wait opcodes differ only in the width of their tick count: 1, 2 or 4 bytes.
        const int size = opcode == 0x88 ? 1 : opcode == 0x89 ? 2 : 4;
        if (!Has(at, 1 + size)) return PastTheEnd(at);
        robot_.Wait(Number(at + 1, size));
        return at + 1 + size;
      }
      case 0x8C:
        if (!Has(at, 5)) return PastTheEnd(at);
        // Only the motion status is ever waited on.
        if (Number(at + 1, 4) != robot_address::kMotionStatus)
          return Fail(DryRunFault::kUnknownInstruction, at, opcode);
        robot_.WaitForMotion();
        return at + 5;
      case 0x90:
        return Store(at);
      case 0x81:
      case 0x82:
        if (!Has(at, 5)) return PastTheEnd(at);
        // Both opcodes jump to the 4-byte address that follows.
        return JumpTo(Number(at + 1, 4), at);
      case 0x83:
        return kEnded;
      default:
        return Fail(DryRunFault::kUnknownInstruction, at, opcode);
    }
  }

  std::optional<std::uint32_t> Store(std::uint32_t at) {
    // A store is the opcode, a 4-byte address, a count byte and then count data bytes, 6 + count
    // in all.
    if (!Has(at, 6)) return PastTheEnd(at);
    const std::uint32_t address = Number(at + 1, 4);
    const std::uint32_t count = Byte(at + 5);
    if (!Has(at, 6 + count)) return PastTheEnd(at);
    if (address == robot_address::kPoseArray && count != kPoseArrayBytes)
      return Fail(DryRunFault::kPoseArraySize, at, count);
    // A store costs extra steps per 64 bytes: a 128-byte pose store adds 2.
    if (auto error = robot_.Step(at - base_, count / kDryRunBytesPerStep)) return Stop(*error);
    if (auto error = robot_.WriteBytes(address, image_.substr(at - base_ + 6, count), at - base_))
      return Stop(*error);
    return at + 6 + count;
  }

  // A calculation ends with its store or its jump. Every operation is a
  // step of its own: a long calculation that jumps back to itself costs
  // what it does.
  std::optional<std::uint32_t> Calculate(std::uint32_t at) {
    // The stack is emptied at the start of each calculation, so no values carry over from an
    // earlier one.
    stack_.clear();
    bool holds = false;
    std::uint32_t pc = at + 1;
    while (true) {
      // A calculation that runs off the image is reported at its opening byte.
      if (!Has(pc, 1)) return PastTheEnd(at);
      if (auto error = robot_.Step(pc - base_)) return Stop(*error);
      const std::uint8_t opcode = Byte(pc);
      // Only these four opcodes carry a 4-byte operand; the others are one byte long.
      const bool withNumber = opcode == 0xC4 || opcode == 0xC9 || opcode == 0xCD || opcode == 0xE0;
      if (withNumber && !Has(pc, 5)) return PastTheEnd(pc);
      const std::uint32_t number = withNumber ? Number(pc + 1, 4) : 0;
      switch (opcode) {
        case 0xC4:
          stack_.push_back(number);
          break;
        case 0xC9:
          // Reads a 2-byte value at the operand's address.
          stack_.push_back(robot_.Read(number, 2));
          break;
        case 0xCD:
          if (stack_.empty()) return Fail(DryRunFault::kStackUnderflow, pc, 0);
          // The top value is written as 2 bytes and the calculation ends; the value stays on the
          // stack until the next calculation clears it.
          if (auto error = robot_.Write(number, 2, stack_.back(), pc - base_)) return Stop(*error);
          return pc + 5;
        case 0xD1:
          if (stack_.size() < 2) return Fail(DryRunFault::kStackUnderflow, pc, 0);
          // The top value is subtracted from the one below it, wrapping as unsigned: 3 - 5 gives
          // 0xFFFFFFFE.
          stack_[stack_.size() - 2] -= stack_.back();
          stack_.pop_back();
          break;
        case 0xD9:
        case 0xDA:
          if (stack_.empty()) return Fail(DryRunFault::kStackUnderflow, pc, 0);
          // 0xD9 sets `holds` when the popped value is zero, and 0xDA when it is not. For example,
          // 0xD9 on 0 gives true == true, which holds.
          holds = (stack_.back() == 0) == (opcode == 0xD9);
          stack_.pop_back();
          break;
        case 0xE0:
          // The calculation ends here either way: it jumps when the condition held, or else
          // continues after the operand.
          return holds ? JumpTo(number, pc) : std::optional<std::uint32_t>(pc + 5);
        default:
          return Fail(DryRunFault::kUnknownInstruction, pc, opcode);
      }
      pc += withNumber ? 5 : 1;
    }
  }

  std::optional<std::uint32_t> JumpTo(std::uint32_t target, std::uint32_t at) {
    if (!Inside(target)) return Fail(DryRunFault::kJumpOutsideImage, at, target);
    return target;
  }

  std::nullopt_t PastTheEnd(std::uint32_t at) { return Fail(DryRunFault::kPastTheEnd, at, 0); }

  // Errors name the file offset, where a hex viewer finds the instruction.
  std::nullopt_t Fail(DryRunFault fault, std::uint32_t at, std::int64_t detail) {
    // Robot addresses become file offsets here.
    return Stop(DryRunError{fault, at - base_, detail});
  }
  std::nullopt_t Stop(const DryRunError& error) {
    error_ = error;
    return std::nullopt;
  }

  std::string_view image_;
  std::uint32_t base_;
  RobotState robot_;
  std::vector<std::uint32_t> stack_;
  std::optional<DryRunError> error_;
};

}  // namespace

DryRun RunBinaryProgram(std::string_view image, std::uint32_t base, std::uint32_t start) {
  // BinaryRun is built as a temporary, which the rvalue-qualified Run requires.
  return BinaryRun(image, base).Run(start);
}

std::optional<std::uint32_t> DispatchStart(std::string_view image, int number) {
  const std::uint32_t entry = LocateDispatchEntry(image, number);
  // An entry of 0 is taken as missing, and one whose 4 bytes pass the image's end is rejected.
  if (entry == 0 || entry + 4 > image.size()) return std::nullopt;
  std::uint32_t start = 0;
  // The 4 entry bytes are read little-endian, as Number does in a run.
  for (int i = 3; i >= 0; --i)
    start = (start << 8) | static_cast<std::uint8_t>(image[entry + static_cast<std::uint32_t>(i)]);
  return start;
}

}  // namespace kz
