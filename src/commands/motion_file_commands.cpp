#include "commands/motion_file_commands.h"

#include <algorithm>

#include "commands/edit_data_commands.h"
#include "commands/program_commands.h"
#include "model/editor.h"
#include "model/pose_fields.h"
#include "platform/paths.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz {

bool IsProgramTextPath(const std::string& path) { return HasExtension(path, ".KM4"); }

bool LoadMotionFile(MotionDocument& document, CommandUi ui, const std::string& path,
                    bool* loopSettingsRead) {
  bool loopSettings = true;
  const bool read = IsProgramTextPath(path) ? ReadMotionProgram(document, ui, path, &loopSettings)
                                            : ReadEditData(document, ui, path);
  if (!read) return false;
  if (loopSettingsRead) *loopSettingsRead = loopSettings;
  // The reader has put the motion in under its file, from its first pose
  // (none when a program holds no pose), and said whether the motion is
  // still what the file holds.
  document.settings().WriteText(setting::kEditDataPath, path);
  return true;
}

bool OpenMotionFile(MotionDocument& document, EditorUi& ui, const std::string& path) {
  // A program read by the tolerant scan before the standard values were
  // loaded leaves the loop settings as they were, typed ones included.
  bool bringsLoopSettings = true;
  if (!LoadMotionFile(document, ui, path, &bringsLoopSettings)) return false;
  if (bringsLoopSettings) ShowLoopSettings(document, ui.controls);
  if (document.poseCount() == 0) {
    ClearEditor(ui.controls);
    RebuildPoseTabs(document, ui.controls);
    EnableEditing(document, ui.controls, false);
  } else {
    RebuildPoseTabs(document, ui.controls);
    ShowPose(document, ui.controls);
    EnableEditing(document, ui.controls, true);
  }
  return true;
}

bool TravelTimeAccepted(const MotionDocument& document, Prompts& prompts) {
  if (!document.speedCheck) return true;
  const auto ranges = PoseFieldRanges(document);
  const auto travel = std::find_if(ranges.begin(), ranges.end(), [](const FieldRange& range) {
    return range.field == ctl::kTravelTime;
  });
  if (document.hasCurrentPose() &&
      document.session.motion()
              .poses[static_cast<std::size_t>(document.session.currentPose())]
              .travelTime >= travel->lower)
    return true;
  prompts.ShowMessage(kMsgTravelTimeTooShort);
  return false;
}

}  // namespace kz
