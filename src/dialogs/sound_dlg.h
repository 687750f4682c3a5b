#pragma once

#include <cstdint>
#include <string>

#include "dialogs/number_fields.h"
#include "model/motion_document.h"
#include "platform/mount_point.h"
#include "ui/dialogs.h"
#include "ui/editor_ui.h"
#include "ui/prompts.h"

namespace kz {

// Controls of the start and end processing dialog.
namespace sound {
inline constexpr int kBrowse = 3;
inline constexpr int kWait = 1046;
inline constexpr int kWaitSpin = 1048;
inline constexpr int kShowStart = 1058;  // radio group: which side is shown
inline constexpr int kShowEnd = 1059;
inline constexpr int kSound = 1060;
inline constexpr int kTorque = 1063;
}  // namespace sound

// The start and end processing dialog: one set of controls (sound, wait,
// torque) showing either the start or the end values. The dialog works on
// copies; OK checks both sides and hands them back.
class CSoundDlg : public DialogLogic {
 public:
  static constexpr int kTemplateId = 132;
  // The wait takes what its spin steps through.
  static constexpr NumberField kWaitField{kTemplateId, sound::kWait, 0, 3000};

  // Takes its working copies from `document`; `dialogs` opens the browse,
  // `prompts` tells why a sound name or a wait is refused.
  CSoundDlg(MotionDocument& document, Dialogs& dialogs, Prompts& prompts);

  int TemplateId() const override { return kTemplateId; }
  void OnInit(Controls& controls) override;
  bool OnEvent(Controls& controls, int id, ControlEvent event) override;

  // Lets the user pick a sound file on the robot's card and puts its path
  // from the card's root, with the robot's "\" separators, into the sound
  // field. The card is found through the last servo-log import.
  void BrowseSound(Controls& controls);

  std::string startSound, endSound;  // working copies
  // The waits as typed, checked only at OK: a side switched away from keeps
  // its text.
  std::string startWaitText, endWaitText;
  std::int32_t startWait = 0, endWait = 0;  // the document's, then what OK takes
  std::int32_t startTorqueOn = 0, endTorqueOff = 0;
  MotionDocument* document;     // borrowed
  std::int32_t shownMode = -1;  // -1 nothing shown yet, 0 start, 1 end

  // The root of the file system holding `path` (system text), ending in a
  // separator; the robot's paths start there. Replaceable for tests.
  MountPointFinder cardRootOf;

 private:
  void StoreShown(const Controls& controls);
  void Show(Controls& controls, int mode);
  // Shows `mode` with its radio button, as if the user had picked it.
  void TurnTo(Controls& controls, int mode);
  // Stores the side shown and checks both sides; a sound name no program
  // could carry (message 204) or a wait out of its range (message 203) is
  // shown, named and focused for correcting, and nothing is taken.
  bool TakeValues(Controls& controls);

  Dialogs& dialogs_;
  Prompts& prompts_;
};

// The main window's "前後処理" button: shows the dialog and, on OK, takes the
// six values into the document. Returns whether OK was pressed.
bool EditStartEndProcessing(MotionDocument& document, EditorUi& ui);

}  // namespace kz
