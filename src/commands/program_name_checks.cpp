/*
 * Refuses names a program cannot carry: the start and end sound names, then each pose label in
 * order. The first name FitsProgram rejects is shown in a warning, converted from CP932 for
 * display, and the check returns false; true only when all fit.
 */
#include "commands/program_name_checks.h"

#include <string>

#include "formats/program_names.h"
#include "platform/text_encoding.h"
#include "ui/messages.h"

namespace kz {

bool SoundNamesFitProgram(const MotionDocument& document, Prompts& prompts) {
  for (const std::string* name :
       {&document.session.motion().startSound, &document.session.motion().endSound}) {
    if (FitsProgram(*name)) continue;
    prompts.ShowMessage(kMsgSoundNameUnfit, BoxKind::kExclamation, {ShownFromCp932(*name)});
    return false;
  }
  return true;
}

bool PoseLabelsFitProgram(const MotionDocument& document, Prompts& prompts) {
  for (int i = 0; i < document.poseCount(); ++i) {
    const std::string& label = document.session.motion().poses[static_cast<std::size_t>(i)].label;
    if (FitsProgram(label)) continue;
    // The pose is named by its 1-based position, so index 0 shows as 1.
    prompts.ShowMessage(kMsgPoseLabelUnfit, BoxKind::kExclamation,
                        {std::to_string(i + 1), ShownFromCp932(label)});
    return false;
  }
  return true;
}

}  // namespace kz
