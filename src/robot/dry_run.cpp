/*
 * Turns a dry-run error into one English sentence. It chooses a format for each fault kind and
 * fills in the error's detail (a jump target, opcode or size) or the limit constant that was
 * passed.
 */
#include "robot/dry_run.h"

#include <cstdio>

namespace kz {

std::string DryRunErrorText(const DryRunError& error) {
  // snprintf cuts any longer text to fit the 128 bytes and always terminates it.
  char text[128];
  // The detail is widened to long long to match the %llx and %lld conversions.
  const auto detail = static_cast<long long>(error.detail);
  switch (error.fault) {
    case DryRunFault::kJumpNotToLineStart:
      // %08llx pads to eight hex digits: 0x1234 is shown as "0x00001234".
      std::snprintf(text, sizeof text, "jump to 0x%08llx, which is not the start of a line",
                    detail);
      break;
    case DryRunFault::kJumpOutsideImage:
      std::snprintf(text, sizeof text, "jump to 0x%08llx, outside the image", detail);
      break;
    case DryRunFault::kUnknownStatement:
      std::snprintf(text, sizeof text, "a statement the robot does not know");
      break;
    case DryRunFault::kUnknownInstruction:
      // Opcode 0x8d is shown as "unknown instruction 0x8d".
      std::snprintf(text, sizeof text, "unknown instruction 0x%02llx", detail);
      break;
    case DryRunFault::kPoseArraySize:
      std::snprintf(text, sizeof text, "a pose array of %lld values instead of 128", detail);
      break;
    case DryRunFault::kStackUnderflow:
      std::snprintf(text, sizeof text, "a calculation takes a value it never pushed");
      break;
    case DryRunFault::kPastTheEnd:
      std::snprintf(text, sizeof text, "the program runs past the end of the image");
      break;
    case DryRunFault::kTimeLimit:
      std::snprintf(text, sizeof text, "no end within a day of robot time");
      break;
    case DryRunFault::kStepLimit:
      std::snprintf(text, sizeof text, "no end within %lld steps",
                    static_cast<long long>(kDryRunStepLimit));
      break;
    case DryRunFault::kEventLimit:
      std::snprintf(text, sizeof text, "more than %zu moves, sounds and torque switches",
                    kDryRunEventLimit);
      break;
    case DryRunFault::kNameLimit:
      std::snprintf(text, sizeof text, "more than %zu MiB of names of its moves and sounds",
                    kDryRunNameBytesLimit >> 20);
      break;
    case DryRunFault::kMemoryLimit:
      std::snprintf(text, sizeof text, "stores to more than %zu MiB of memory above 0xffff",
                    kDryRunHighMemoryLimit >> 20);
      break;
  }
  return text;
}

}  // namespace kz
