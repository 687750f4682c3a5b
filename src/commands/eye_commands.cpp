/*
 * Rewrites the eye-pattern settings in a program file to match the eyes of the current pose.
 * ConvertEyePatterns asks for confirmation and a file, then takes each eye's pattern from bits
 * 16..23 of the pose's eye value. ConvertEyePatternsInFile patches the file in place and reports
 * the outcome in exactly one message.
 */
#include "commands/eye_commands.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "platform/in_place_file.h"
#include "platform/text_encoding.h"
#include "tools/eye_patterns.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {

bool ConvertEyePatternsInFile(std::string_view path, int leftPattern, int rightPattern,
                              Prompts& prompts) {
  // The arrays changed; unset when the file was not opened, not read or empty.
  std::optional<int> count;
  const PatchResult result = PatchFileInPlace(path, kMaxWholeFileBytes, [&](std::string& program) {
    std::vector<FilePatch> patches;
    if (program.empty()) return patches;
    // ReplaceEyePatterns edits `program` itself and returns how many arrays changed. The whole
    // buffer is written back only when that count is above zero.
    count = ReplaceEyePatterns(program, leftPattern, rightPattern);
    // The same bytes over the start of the file: an in-place patch keeps
    // the file's identity (links, permissions, the card's directory entry).
    if (*count > 0) patches.push_back(FilePatch{0, std::move(program)});
    return patches;
  });
  if (result == PatchResult::kPatched) {
    prompts.ShowMessage(kMsgLedsRewritten, BoxKind::kInformation, {std::to_string(*count)});
    return true;
  }
  // An unset count means the callback never reached any content, so the failure is reported as a
  // read failure. Otherwise the message depends on whether the patch was declined or its write
  // failed.
  if (!count) {
    prompts.ShowMessage(kMsgProgramReadFailed, BoxKind::kOk);
  } else if (result == PatchResult::kDeclined) {
    prompts.ShowMessage(kMsgNoPoseBlock, BoxKind::kOk);
  } else {
    prompts.ShowMessage(kMsgProgramWriteFailed, BoxKind::kOk);
  }
  return false;
}

bool ConvertEyePatterns(const MotionDocument& document, Prompts& prompts, Dialogs& dialogs) {
  if (!document.hasCurrentPose()) return false;
  if (prompts.ShowMessage(kMsgEyesAlreadyPattern, BoxKind::kOkCancel) != Button::kOk) return false;
  FileDialogRequest request;
  request.open = false;
  request.defaultExtension = "KM4";
  request.initialName = document.session.file();
  request.filter = SystemText(Localized({"プログラム(KM4)|*.KM4||", "Program (KM4)|*.KM4||"}));
  request.overwritePrompt = true;
  const auto answer = dialogs.AskFile(request);
  if (!answer) return false;
  const Pose& pose =
      document.session.motion().poses[static_cast<std::size_t>(document.session.currentPose())];
  // Each eye's pattern is the third byte of its value: for example, 0x00120000 gives 0x12, which
  // is 18.
  return ConvertEyePatternsInFile(answer->path, static_cast<int>((pose.leftEye >> 16) & 0xFF),
                                  static_cast<int>((pose.rightEye >> 16) & 0xFF), prompts);
}

}  // namespace kz
