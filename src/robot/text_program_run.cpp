#include "robot/text_program_run.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "robot/robot_state.h"
#include "robot/text_statements.h"

namespace kz {
namespace {

using Kind = TextStatement::Kind;
using Op = CalcOperation::Kind;

// The robot's pose array holds 128 words; the LED words are 64 to 70.
constexpr std::uint32_t kPoseArrayWords = 128;
constexpr RobotLayout kTextLayout{robot_address::kPoseArray + 2 * 64, false};

class TextRun {
 public:
  TextRun(std::string_view text, Posture posture)
      : program_(ParseTextStatements(text)), robot_(posture, kTextLayout) {}

  DryRun Run() && {
    std::size_t next = 0;
    while (next < program_.statements.size()) {
      const TextStatement& statement = program_.statements[next];
      if (auto error = robot_.Step(statement.offset)) return std::move(robot_).Finish(error);
      auto outcome = Execute(statement, next);
      if (!outcome) return std::move(robot_).Finish(error_);
      next = *outcome;
    }
    return std::move(robot_).Finish(std::nullopt);
  }

 private:
  // The index of the statement to run next; nullopt after an error.
  std::optional<std::size_t> Execute(const TextStatement& statement, std::size_t index) {
    switch (statement.kind) {
      case Kind::kLabel:
        break;
      case Kind::kBlock:
        robot_.EnterBlock(statement.name, statement.isPose);
        break;
      case Kind::kCalculation:
        return Calculate(statement, index);
      case Kind::kStore:
        if (!Store(statement)) return std::nullopt;
        break;
      case Kind::kWaitTime:
        robot_.Wait(statement.value);
        break;
      case Kind::kWaitMotion:
        robot_.WaitForMotion();
        break;
      case Kind::kJump:
        return JumpTo(statement.address, statement.offset);
      case Kind::kPlay:
        robot_.PlaySound(statement.name, statement.offset);
        break;
      case Kind::kUnknown:
        return Fail(DryRunFault::kUnknownStatement, statement.faultOffset, 0);
    }
    return index + 1;
  }

  bool Store(const TextStatement& statement) {
    if (statement.address == robot_address::kPoseArray &&
        (statement.size != 2 || statement.count != kPoseArrayWords)) {
      Fail(DryRunFault::kPoseArraySize, statement.offset, statement.count);
      return false;
    }
    const std::string_view bytes(program_.data);
    robot_.WriteBytes(
        statement.address,
        bytes.substr(statement.first, statement.count * static_cast<std::uint32_t>(statement.size)),
        statement.offset);
    return true;
  }

  std::optional<std::size_t> Calculate(const TextStatement& statement, std::size_t index) {
    stack_.clear();
    bool holds = false;
    for (std::uint32_t i = 0; i < statement.count; ++i) {
      const CalcOperation& operation = program_.operations[statement.first + i];
      if (operation.kind == Op::kRead) {
        stack_.push_back(robot_.Read(operation.address, operation.size));
      } else if (operation.kind == Op::kConstant) {
        stack_.push_back(static_cast<std::uint32_t>(operation.value));
      } else if (operation.kind == Op::kJump) {
        if (holds) return JumpTo(operation.address, operation.offset);
      } else {
        const std::size_t needed =
            operation.kind == Op::kAdd || operation.kind == Op::kSubtract ? 2 : 1;
        if (stack_.size() < needed) return Fail(DryRunFault::kStackUnderflow, operation.offset, 0);
        const std::uint32_t top = stack_.back();
        stack_.pop_back();
        switch (operation.kind) {
          case Op::kAdd:
            stack_.back() += top;
            break;
          case Op::kSubtract:
            stack_.back() -= top;
            break;
          case Op::kIfZero:
            holds = top == 0;
            break;
          case Op::kIfNotZero:
            holds = top != 0;
            break;
          case Op::kIfNotNegative:
            holds = static_cast<std::int32_t>(top) >= 0;
            break;
          default:  // kWrite
            robot_.Write(operation.address, operation.size, top, operation.offset);
            break;
        }
      }
    }
    return index + 1;
  }

  std::optional<std::size_t> JumpTo(std::uint32_t target, std::uint32_t offset) {
    const auto& statements = program_.statements;
    const auto it = std::lower_bound(
        statements.begin(), statements.end(), target,
        [](const TextStatement& statement, std::uint32_t at) { return statement.offset < at; });
    if (it == statements.end() || it->offset != target)
      return Fail(DryRunFault::kJumpNotToLineStart, offset, target);
    return static_cast<std::size_t>(it - statements.begin());
  }

  std::nullopt_t Fail(DryRunFault fault, std::uint32_t offset, std::int64_t detail) {
    error_ = DryRunError{fault, offset, detail};
    return std::nullopt;
  }

  TextStatements program_;
  RobotState robot_;
  std::vector<std::uint32_t> stack_;
  std::optional<DryRunError> error_;
};

}  // namespace

DryRun RunProgramText(std::string_view text, Posture posture) {
  return TextRun(text, posture).Run();
}

}  // namespace kz
