/*
 * Drives the LED dialog. Each control writes straight into the current pose through
 * ReplaceCurrentPose and redraws the affected swatches. While live send is checked, each change
 * also commits the editor and sends the pose. An eye value is a pattern when its low sixteen bits
 * are zero, and the pattern number then sits in bits 16 to 23. The list selection marks that a
 * pattern is in use, and ToggleLimit refuses the brightness limit on that basis. The list length
 * comes from a setting clamped to 0 to 256.
 */
#include "dialogs/led_dlg.h"

#include <algorithm>
#include <string>

#include "dialogs/led_swatch.h"
#include "model/editor.h"
#include "ui/control_ids.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

// A pattern number has eight bits of the eye value: more entries could not be
// stored or written.
constexpr int kMostPatterns = 256;
constexpr int kPatternShift = 16;
constexpr std::uint32_t kColorBits = 0xFFFF;

// For example, 0x00030000 is pattern 3, while 0x00030001 counts as a colour.
bool IsPattern(std::uint32_t eye) { return (eye & kColorBits) == 0; }
int PatternOf(std::uint32_t eye) { return static_cast<int>((eye >> kPatternShift) & 0xFF); }
std::uint32_t PatternEye(int pattern) {
  return static_cast<std::uint32_t>(pattern) << kPatternShift;
}

}  // namespace

void CLedDlg::OnInit(Controls& controls) {
  // A negative or oversized setting is clamped, so the list never has more than 256 entries.
  patternCount_ =
      std::clamp(document->settings().ReadInt(setting::kPatternCount), 0, kMostPatterns);
  controls.ClearList(led::kPatterns);
  for (int k = 0; k < patternCount_; ++k)
    controls.AddListItem(led::kPatterns,
                         std::string(Localized({"パターン", "Pattern "})) + std::to_string(k));
  // Without a current pose only the pattern list is filled.
  if (!document->hasCurrentPose()) return;

  const Pose& pose = document->current();
  const bool patterns = IsPattern(pose.leftEye) && IsPattern(pose.rightEye);
  // The eyes are treated as the same unless both are patterns with different numbers; in that case
  // the right-only radio is set and the right eye's pattern is selected.
  const bool same = !patterns || pose.leftEye == pose.rightEye;
  controls.SetChecked(led::kBothEyes, same);
  controls.SetChecked(led::kLeftOnly, false);
  controls.SetChecked(led::kRightOnly, !same);
  // A colour in either eye leaves the list with no selection.
  SelectPattern(controls, patterns ? PatternOf(pose.rightEye) : -1);
  controls.Enable(led::kConvert, patterns);
  controls.SetChecked(led::kLimit, (pose.flags & kBrightnessLimit) != 0);
  controls.SetChecked(led::kLiveSend, false);
}

bool CLedDlg::OnEvent(Controls& controls, int id, ControlEvent event) {
  // List events only pick a pattern and never close the dialog.
  if (id == led::kPatterns) {
    if (event == ControlEvent::kSelectionChanged && document->hasCurrentPose())
      PickPattern(controls);
    return false;
  }
  if (event != ControlEvent::kClicked) return false;
  if (id == led::kClose) return true;
  if (!document->hasCurrentPose()) return false;
  // The copy is changed only by the both-eyes case, which writes it back.
  Pose pose = document->current();
  switch (id) {
    case led::kLeftEye:
    case led::kRightEye:
      ChooseEyeColor(controls, id);
      break;
    case led::kMouth:
      ChooseMouthColor(controls);
      break;
    case led::kLiveSend:
      if (controls.IsChecked(led::kLiveSend)) LiveSend(controls);
      break;
    case led::kLimit:
      ToggleLimit(controls);
      break;
    case led::kBothEyes:
      // Choosing both eyes applies the selected pattern to both eyes at once; with no selection
      // nothing changes.
      if (const int pattern = controls.SelectedListItem(led::kPatterns); pattern >= 0) {
        pose.leftEye = pose.rightEye = PatternEye(pattern);
        document->session.ReplaceCurrentPose(pose);
        controls.Redraw(led::kLeftEye);
        controls.Redraw(led::kRightEye);
      }
      break;
    case led::kLeftOnly:
    case led::kRightOnly:
      SelectPattern(controls, PatternOf(id == led::kLeftOnly ? pose.leftEye : pose.rightEye));
      break;
    case led::kConvert:
      convertEyes_();
      break;
    default:
      break;
  }
  return false;
}

std::uint32_t CLedDlg::SwatchColor(int id) const { return LedSwatchColor(*document, id); }

void CLedDlg::ChooseEyeColor(Controls& controls, int id) {
  Pose pose = document->current();
  // The reference into the local copy picks which eye the chosen colour replaces.
  std::uint32_t& eye = id == led::kLeftEye ? pose.leftEye : pose.rightEye;
  const auto color = mainWindow_.dialogs.AskColor(eye);
  // A cancelled colour dialog leaves the pose unchanged.
  if (!color) return;
  eye = *color;
  document->session.ReplaceCurrentPose(pose);
  controls.Redraw(id);
  if (controls.IsChecked(led::kLiveSend)) {
    LiveSend(controls);
    controls.SelectListItem(led::kPatterns, -1);
  }
}

void CLedDlg::ChooseMouthColor(Controls& controls) {
  Pose pose = document->current();
  const auto color = mainWindow_.dialogs.AskColor(static_cast<std::uint32_t>(pose.mouth));
  if (!color) return;
  // Only the low eight bits of the chosen colour are kept.
  pose.mouth = static_cast<std::int32_t>(*color & 0xFF);  // the mouth shows red only
  document->session.ReplaceCurrentPose(pose);
  controls.Redraw(led::kMouth);
  // The eyes keep their pattern, so the list keeps showing it: that is what
  // keeps the brightness limit, which would garble a pattern number, refused.
  LiveSend(controls);
}

void CLedDlg::ToggleLimit(Controls& controls) {
  // While a pattern is selected the limit is refused, and its box is cleared again.
  if (controls.SelectedListItem(led::kPatterns) >= 0) {
    mainWindow_.prompts.ShowMessage(kMsgPatternNoLimit, BoxKind::kOk);
    controls.SetChecked(led::kLimit, false);
    return;
  }
  Pose pose = document->current();
  // Only the brightness-limit bit changes; the other flags are kept.
  pose.flags = controls.IsChecked(led::kLimit) ? pose.flags | kBrightnessLimit
                                               : pose.flags & ~kBrightnessLimit;
  document->session.ReplaceCurrentPose(std::move(pose));
  LiveSend(controls);
}

void CLedDlg::PickPattern(Controls& controls) {
  const int pattern = controls.SelectedListItem(led::kPatterns);
  if (pattern < 0) return;
  Pose pose = document->current();
  const bool both = controls.IsChecked(led::kBothEyes);
  if (both || controls.IsChecked(led::kLeftOnly)) pose.leftEye = PatternEye(pattern);
  if (both || controls.IsChecked(led::kRightOnly)) pose.rightEye = PatternEye(pattern);
  pose.flags &= ~kBrightnessLimit;  // a limited pattern number would name another pattern
  document->session.ReplaceCurrentPose(std::move(pose));
  controls.Redraw(led::kLeftEye);
  controls.Redraw(led::kRightEye);
  controls.Enable(led::kConvert, true);
  // The box is cleared to match the flag just removed from the pose.
  controls.SetChecked(led::kLimit, false);
  LiveSend(controls);
}

void CLedDlg::SelectPattern(Controls& controls, int pattern) {
  // A number at or past the list length, like -1, clears the selection.
  controls.SelectListItem(led::kPatterns, pattern < patternCount_ ? pattern : -1);
}

void CLedDlg::LiveSend(Controls& controls) {
  if (!controls.IsChecked(led::kLiveSend)) return;
  // If the editor's fields cannot be committed, nothing is sent and live send stays checked.
  if (!CommitEditor(*document, mainWindow_)) return;
  // A send that failed has said why; the next changes are not sent into the
  // same failure, each with a box of its own.
  if (!sendPose_()) controls.SetChecked(led::kLiveSend, false);
}

}  // namespace kz
