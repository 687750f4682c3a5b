/*
 * Commands that convert a motion program between jump addresses and block names, and repair
 * loop-counter jumps in place. AdjustJumpAddresses asks for a file and chooses by its type and the
 * dialog's option. A text becomes a .KM4 program, and a program becomes a .TXT with block names or
 * has its loop jumps repaired. A program produced or repaired is then dry-run through
 * ReviewProgramText. Each converter shows its own outcome and returns true only on success, or
 * when the jumps were already right.
 */
#include "commands/jump_commands.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/dry_run_commands.h"
#include "commands/motion_file_commands.h"
#include "commands/program_path.h"
#include "platform/file_io.h"
#include "platform/in_place_file.h"
#include "platform/text_encoding.h"
#include "tools/jump_addresses.h"
#include "tools/jump_text.h"
#include "ui/dialogs.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

// Message arguments holding a single count or a single text.
std::vector<std::string> Count(std::size_t count) { return {std::to_string(count)}; }
std::vector<std::string> Argument(std::string_view text) { return {std::string(text)}; }

// True when the path (UTF-8, where no byte of a longer character is ASCII)
// ends in "t" or "T": it then most likely named a text.
bool EndsInT(std::string_view path) {
  // For example, "a.txt" and "A.TXT" count as texts, while "a.KM4" does not.
  return path.size() > 1 && (path.back() == 't' || path.back() == 'T');
}

// Asks before an existing output is replaced; true when it may be written.
bool MayWrite(const std::string& path, int question, Prompts& prompts) {
  // Only an existing file raises the question, and any answer but Yes refuses the write.
  return !FileExists(path) ||
         prompts.ShowMessage(question, BoxKind::kYesNoQuestion) == Button::kYes;
}

// A failed conversion of a text into a program ends with this message.
bool JumpsAndBlocksWrong(Prompts& prompts) {
  // Always returns false, so callers can return its result right after their own message.
  prompts.ShowMessage(kMsgJumpsAndBlocksWrong, BoxKind::kError);
  return false;
}

}  // namespace

void AdjustJumpAddresses(MotionDocument& document, EditorUi& ui) {
  Settings& settings = document.settings();
  const std::string last = LastProgramPath(document);
  FileDialogRequest request;
  request.open = true;
  // The extension of the last path decides which file type the dialog offers first.
  if (EndsInT(last)) {
    request.defaultExtension = "TXT";
    request.filter = SystemText(
        Localized({"テキスト|*.txt|プログラム(KM4)|*.KM4||", "Text|*.txt|Program (KM4)|*.KM4||"}));
  } else {
    request.defaultExtension = "KM4";
    request.filter = SystemText(
        Localized({"プログラム(KM4)|*.KM4|テキスト|*.txt||", "Program (KM4)|*.KM4|Text|*.txt||"}));
  }
  request.initialName = WithoutExtension(last);
  request.optionText =
      SystemText(Localized({"プログラムのジャンプ先をブロック名に変換する(テキストファイルに出力)",
                            "Turn the jump targets into block names (written as text)"}));
  request.optionChecked = document.jumpsToBlockNames != 0;
  const auto answer = ui.dialogs.AskFile(request);
  if (!answer) return;
  // The option and the path are stored before the file is acted on, so both persist even when the
  // conversion then fails.
  document.jumpsToBlockNames = answer->optionChecked ? 1 : 0;
  settings.WriteText(setting::kProgramPath, answer->path);
  // A program rewritten is run at once, so that a jump gone astray shows
  // here and not on the robot.
  if (!IsProgramTextPath(answer->path)) {
    // The text turns into the .KM4 beside it, which is the file that gets reviewed.
    if (ConvertBlockNamesToJumps(answer->path, ui.prompts))
      ReviewProgramText(document, ui, WithExtension(answer->path, ".KM4"));
  } else if (document.jumpsToBlockNames) {
    // The output here is a text, so no dry run follows.
    ConvertJumpsToBlockNames(answer->path, ui.prompts);
  } else if (RepairLoopCounterJumps(answer->path, ui.prompts)) {
    ReviewProgramText(document, ui, answer->path);
  }
}

bool RepairLoopCounterJumps(const std::string& path, Prompts& prompts) {
  using Outcome = LoopRepairResult::Outcome;
  // Unset when the file was not opened, not read or empty.
  std::optional<LoopRepairResult> repair;
  // Patched in place, and synced: a program is written for a card that may
  // be pulled next.
  const PatchResult result = PatchFileInPlace(path, kMaxWholeFileBytes, [&](std::string& program) {
    std::vector<FilePatch> patches;
    if (program.empty()) return patches;
    repair = RepairLoopJumps(program);
    // The whole program is written back from offset 0 only when it was repaired. Any other outcome
    // returns no patch, which leaves the file untouched.
    if (repair->outcome == Outcome::kRepaired) patches.push_back(FilePatch{0, std::move(program)});
    return patches;
  });
  // An unset repair means the callback never reached any content.
  if (!repair) {
    prompts.ShowMessage(kMsgProgramReadFailed, BoxKind::kOk);
    return false;
  }
  switch (repair->outcome) {
    case Outcome::kWrong:
      prompts.ShowMessage(kMsgProgramWrong, BoxKind::kOk);
      return false;
    case Outcome::kNoLoop:
      prompts.ShowMessage(kMsgNoJumpAddress, BoxKind::kOk);
      return false;
    case Outcome::kAlreadyRight:
      // Left untouched, and the user is told so rather than of a rewrite.
      prompts.ShowMessage(kMsgJumpsAlreadyRight, BoxKind::kInformation);
      // Returning true still makes AdjustJumpAddresses run the unchanged program.
      return true;
    case Outcome::kRepaired:
      break;
  }
  // Checked only after the outcome, so a repair that could not be written is reported as an error
  // rather than as rewritten jumps.
  if (result != PatchResult::kPatched) {
    prompts.ShowMessage(kMsgProgramWriteFailed, BoxKind::kError);
    return false;
  }
  prompts.ShowMessage(kMsgJumpsRewritten, BoxKind::kInformation, Count(repair->changed));
  return true;
}

bool ConvertJumpsToBlockNames(const std::string& path, Prompts& prompts) {
  using Outcome = JumpsToNamesResult::Outcome;
  std::string program;
  if (!ReadWholeFile(path, program) || program.empty()) {
    prompts.ShowMessage(kMsgProgramReadFailed, BoxKind::kOk);
    return false;
  }
  const JumpsToNamesResult converted = JumpsToBlockNames(std::move(program));
  // A file that is not a program text is refused before any question about the output.
  if (converted.outcome == Outcome::kNotProgramText) {
    prompts.ShowMessage(kMsgNotAProgramText, BoxKind::kExclamation, Argument(path));
    return false;
  }
  const std::string outputPath = WithExtension(path, ".TXT");
  // Answering No here ends the conversion before any target error is shown.
  if (!MayWrite(outputPath, kMsgTextExists, prompts)) return false;
  switch (converted.outcome) {
    case Outcome::kTargetWrong:
      prompts.ShowMessage(kMsgJumpTargetWrong, BoxKind::kError,
                          Argument(ShownFromCp932(converted.argument)));
      return false;
    case Outcome::kTargetNotFound:
      prompts.ShowMessage(kMsgJumpBlockNotFound, BoxKind::kError,
                          Argument(ShownFromCp932(converted.argument)));
      return false;
    default:
      break;
  }
  // Written only when every jump was converted, so a failed run leaves an
  // earlier text as it was.
  if (!WriteFileAtomically(outputPath, converted.text)) {
    prompts.ShowMessage(kMsgTextWriteFailed, BoxKind::kOk);
    return false;
  }
  // kNoJumps still writes the text and returns true, but tells the user that the program held no
  // binary jumps.
  if (converted.outcome == Outcome::kNoJumps)
    prompts.ShowMessage(kMsgNoBinaryJump, BoxKind::kOk);
  else
    prompts.ShowMessage(kMsgJumpsRewritten, BoxKind::kInformation, Count(converted.jumps));
  return true;
}

bool ConvertBlockNamesToJumps(const std::string& path, Prompts& prompts) {
  using Outcome = NamesToJumpsResult::Outcome;
  std::string text;
  if (!ReadWholeFile(path, text) || text.empty()) {
    prompts.ShowMessage(kMsgTextReadFailed, BoxKind::kOk);
    return false;
  }
  // Asked for each jump target still in hexadecimal: Yes takes it as a name, No keeps it, and
  // Cancel asks the converter to stop.
  const NamesToJumpsResult converted = BlockNamesToJumps(text, [&](std::string_view value) {
    const Button answer = prompts.ShowMessage(kMsgJumpStillHexadecimal,
                                              BoxKind::kYesNoCancelExclamation, Argument(value));
    return answer == Button::kCancel ? HexJumpAnswer::kCancel
           : answer == Button::kYes  ? HexJumpAnswer::kTakeAsNames
                                     : HexJumpAnswer::kKeep;
  });
  // Every failure except kNoJumps ends with the general jumps-and-blocks error, some after a
  // message naming the offending name.
  switch (converted.outcome) {
    case Outcome::kConverted:
      break;
    case Outcome::kNoJumps:
      prompts.ShowMessage(kMsgNoJumpAddress, BoxKind::kOk);
      return false;
    case Outcome::kTooManyJumps:
      prompts.ShowMessage(kMsgTooManyJumps, BoxKind::kOk);
      return JumpsAndBlocksWrong(prompts);
    case Outcome::kNameNotFound:
      prompts.ShowMessage(kMsgBlockNameNotFound, BoxKind::kError,
                          Argument(ShownFromCp932(converted.argument)));
      return JumpsAndBlocksWrong(prompts);
    case Outcome::kDuplicateName:
      prompts.ShowMessage(kMsgDuplicateBlockName, BoxKind::kError,
                          Argument(ShownFromCp932(converted.argument)));
      return JumpsAndBlocksWrong(prompts);
    case Outcome::kCancelled:
    case Outcome::kUnclosedName:
    case Outcome::kBrokenHeader:
      return JumpsAndBlocksWrong(prompts);
  }
  // The program is written beside the text, and AdjustJumpAddresses then reviews this file.
  const std::string outputPath = WithExtension(path, ".KM4");
  if (!MayWrite(outputPath, kMsgProgramExists, prompts)) return false;
  // The output is replaced atomically, so a failed write leaves an existing program whole.
  if (!WriteFileAtomically(outputPath, converted.program)) {
    prompts.ShowMessage(kMsgProgramWriteFailed, BoxKind::kError);
    return false;
  }
  prompts.ShowMessage(kMsgJumpsRewritten, BoxKind::kInformation, Count(converted.jumps));
  return true;
}

}  // namespace kz
