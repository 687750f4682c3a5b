/*
 * Executes a parsed program text against a RobotState. TextRun walks the statement list by index:
 * each statement is charged its steps, then Execute applies it and returns the next index, or
 * nullopt on a fault. Enter checks for lines not understood that lie before the next statement.
 * Calculations run a small stack machine. Text jumps resolve a byte offset to a statement and
 * cache it in the shared TextStatements, so later runs of a TextProgram skip the lookup.
 */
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
// Word 64 of the pose array lies 128 bytes past its start. Sounds come from play statements, never
// from stores.
constexpr RobotLayout kTextLayout{robot_address::kPoseArray + 2 * 64, false};

std::int64_t StepsOf(const TextStatement& statement) {
  if (statement.kind != Kind::kStore) return 1;
  // A store costs one step plus one per kDryRunBytesPerStep bytes: the pose array's 128 two-byte
  // words add 256 / kDryRunBytesPerStep.
  return 1 + static_cast<std::int64_t>(statement.count) * statement.size / kDryRunBytesPerStep;
}

class TextRun {
 public:
  TextRun(std::string_view text, TextStatements& program, Posture posture)
      : text_(text), program_(program), robot_(posture, kTextLayout) {}

  DryRun Run() && {
    const auto& statements = program_.statements;
    // A line not understood before the first statement fails the run before anything executes.
    std::optional<std::size_t> next = Enter(0);
    while (next && *next < statements.size()) {
      const TextStatement& statement = statements[*next];
      // Steps are charged before executing, so a statement that would pass a limit never runs.
      if (auto error = robot_.Step(statement.offset, StepsOf(statement))) {
        error_ = error;
        break;
      }
      next = Execute(statement, *next);
    }
    return std::move(robot_).Finish(error_);
  }

 private:
  // The index of the statement to run next (the count of statements at the
  // end); nullopt after an error.
  std::optional<std::size_t> Execute(const TextStatement& statement, std::size_t index) {
    switch (statement.kind) {
      case Kind::kBlock:
        robot_.EnterBlock(program_.NameOf(statement), statement.isPose);
        break;
      case Kind::kCalculation:
        return Calculate(statement, index);
      case Kind::kStore:
        // Store records its own error; nullopt ends the run loop.
        if (!Store(statement)) return std::nullopt;
        break;
      case Kind::kWaitTime:
        robot_.Wait(statement.value);
        break;
      case Kind::kWaitMotion:
        robot_.WaitForMotion();
        break;
      case Kind::kJump:
        // The same statement, reached through program_ rather than the const reference, so that
        // Jump can store its landing.
        return Jump(program_.statements[index]);
      case Kind::kPlay:
        robot_.PlaySound(program_.NameOf(statement), statement.offset);
        break;
      case Kind::kUnknown:
        // Only statements that span several lines reach here as kUnknown; single lines not
        // understood are kept as offsets and found by Enter instead.
        return Fail(DryRunFault::kUnknownStatement, statement.faultOffset, 0);
    }
    // Moving on to the next statement passes the lines between them, which Enter checks.
    return Enter(index + 1);
  }

  // Statement `index` is next, after the lines that lie before it.
  std::optional<std::size_t> Enter(std::size_t index) {
    const auto& statements = program_.statements;
    const bool faultBefore =
        index < statements.size() ? statements[index].faultBefore : program_.faultAtEnd;
    if (!faultBefore) return index;
    // The gap starts where the previous statement ends, or at the start of the text.
    const std::uint32_t from = index == 0 ? 0 : statements[index - 1].end;
    return Fail(DryRunFault::kUnknownStatement, *UnknownLineFrom(from), 0);
  }

  // The first line not understood at or after `offset`, if any.
  std::optional<std::uint32_t> UnknownLineFrom(std::uint32_t offset) const {
    const auto& lines = program_.unknownLines;
    // unknownLines is in text order, so lower_bound finds the first one at or after offset.
    const auto it = std::lower_bound(lines.begin(), lines.end(), offset);
    if (it == lines.end()) return std::nullopt;
    return *it;
  }

  bool Store(const TextStatement& statement) {
    // The pose array must be stored whole, as 128 two-byte words; otherwise the run fails with the
    // word count as detail.
    if (statement.address == robot_address::kPoseArray &&
        (statement.size != 2 || statement.count != kPoseArrayWords)) {
      Fail(DryRunFault::kPoseArraySize, statement.offset, statement.count);
      return false;
    }
    const std::string_view bytes(program_.data);
    // The bytes were encoded at parse time into program_.data: count values of size bytes each,
    // starting at first.
    const auto error = robot_.WriteBytes(
        statement.address,
        bytes.substr(statement.first, statement.count * static_cast<std::uint32_t>(statement.size)),
        statement.offset);
    if (error) Stop(*error);
    return !error;
  }

  // Every operation is a step of its own: a calculation that jumps back to
  // itself costs what it does.
  std::optional<std::size_t> Calculate(const TextStatement& statement, std::size_t index) {
    // Each calculation starts with an empty stack and no condition held; nothing carries over
    // between calculations.
    stack_.clear();
    bool holds = false;
    for (std::uint32_t i = 0; i < statement.count; ++i) {
      const CalcOperation& operation = program_.operations[statement.first + i];
      if (auto error = robot_.Step(operation.offset)) return Stop(*error);
      if (operation.kind == Op::kRead) {
        stack_.push_back(robot_.Read(operation.operand, operation.size));
      } else if (operation.kind == Op::kConstant) {
        stack_.push_back(operation.operand);
      } else if (operation.kind == Op::kJump) {
        // A jump inside a calculation is taken only when the last condition held. Its target is
        // resolved anew each time, not cached like a statement jump.
        if (holds) return JumpTo(operation.operand, operation.offset);
      } else {
        // Add and subtract need two values; conditions and writes need one. Too few values fails
        // as underflow at this operation.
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
            // Computes the value below the top minus the top: const 5, const 3, sub leaves 2.
            stack_.back() -= top;
            break;
          case Op::kIfZero:
            // A condition consumes its value; holds stays as set for later jumps until the next
            // condition.
            holds = top == 0;
            break;
          case Op::kIfNotZero:
            holds = top != 0;
            break;
          case Op::kIfNotNegative:
            // ge reads the top as signed, so 0xFFFFFFFF is -1 and does not hold.
            holds = static_cast<std::int32_t>(top) >= 0;
            break;
          default:  // kWrite
            // A write consumes the top of the stack too.
            if (auto error = robot_.Write(operation.operand, operation.size, top, operation.offset))
              return Stop(*error);
            break;
        }
      }
    }
    return Enter(index + 1);
  }

  std::optional<std::size_t> Jump(TextStatement& jump) {
    // The first time a jump runs, its landing is found and stored in the shared statement. Later
    // passes and later runs, including a TextProgram's other postures, reuse it. A failed lookup
    // is not stored.
    if (jump.landing == TextStatement::kNotTaken) {
      const auto landing = JumpTo(jump.address, jump.offset);
      if (!landing) return std::nullopt;
      jump.landing = static_cast<std::uint32_t>(*landing);
    }
    return jump.landing;
  }

  // A jump lands on the first line of a statement or on a line between
  // statements, never inside one.
  std::optional<std::size_t> JumpTo(std::uint32_t target, std::uint32_t offset) {
    // A target at or past the end of the text fails, with the target as detail.
    if (target >= text_.size()) return Fail(DryRunFault::kJumpNotToLineStart, offset, target);
    const auto& statements = program_.statements;
    // FirstFrom gives the first statement at or after target, or the statement count.
    const std::size_t index = program_.FirstFrom(target);
    const bool atEnd = index == statements.size();
    // An exact statement start is accepted without further checks.
    if (!atEnd && statements[index].offset == target) return index;
    // Otherwise the target must lie outside the previous statement's lines and right after a
    // newline; a target inside a multi-line store, or in the middle of a line, fails.
    if ((index > 0 && statements[index - 1].end > target) ||
        (target > 0 && text_[target - 1] != '\n'))
      return Fail(DryRunFault::kJumpNotToLineStart, offset, target);
    // Among the lines before the next statement: one not understood may
    // follow.
    const bool faultAhead =
        atEnd ? program_.faultAtEnd && program_.lastFaultAtEnd >= target
              : statements[index].faultBefore && statements[index].lastFaultBefore >= target;
    // The last unknown line in the gap at or after target means at least one will be reached, and
    // the run fails at the first of them.
    if (faultAhead) return Fail(DryRunFault::kUnknownStatement, *UnknownLineFrom(target), 0);
    return index;
  }

  // They return nullopt_t so callers can return them directly as an empty index.
  std::nullopt_t Fail(DryRunFault fault, std::uint32_t offset, std::int64_t detail) {
    return Stop(DryRunError{fault, offset, detail});
  }
  std::nullopt_t Stop(const DryRunError& error) {
    error_ = error;
    return std::nullopt;
  }

  std::string_view text_;
  TextStatements& program_;  // its jumps learn where they land
  RobotState robot_;
  // The operand stack of Calculate, kept as a member so its storage is reused.
  std::vector<std::uint32_t> stack_;
  std::optional<DryRunError> error_;
};

}  // namespace

TextProgram::TextProgram(std::string_view text)
    : text_(text), statements_(ParseTextStatements(text)) {}

// statements_ is passed by reference, so jump landings found in one run stay for the next.
DryRun TextProgram::Run(Posture posture) { return TextRun(text_, statements_, posture).Run(); }

DryRun RunProgramText(std::string_view text, Posture posture) {
  return TextProgram(text).Run(posture);
}

}  // namespace kz
