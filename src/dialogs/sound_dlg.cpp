/*
 * Edits a motion's start and end processing through one set of controls that shows one side at a
 * time. Before Show loads a side, StoreShown saves the visible side into the working copies, so
 * shownMode must always name the side the controls hold. TakeValues stores once more, checks both
 * sides and turns to the first bad one. BrowseSound converts between the robot's card-relative,
 * backslash-separated CP932 names and local UTF-8 paths.
 */
#include "dialogs/sound_dlg.h"

#include <optional>
#include <string_view>

#include "formats/program_names.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

constexpr char kRobotSeparator = '\\';
constexpr const char* kSoundFolder = "voice";

// A path as the robot writes it ("voice\303.wav") in the local form. The
// second byte of a two-byte character may be a "\": it is left alone.
std::string LocalPath(std::string_view robotPath) {
  std::string local;
  for (std::size_t i = 0; i < robotPath.size(); ++i) {
    const char c = robotPath[i];
    // A lead byte and the byte after it are copied together, so a trail byte equal to '\' is never
    // turned into a separator. A lead byte at the very end has no pair and falls through as a
    // single byte.
    if (IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < robotPath.size()) {
      local += c;
      local += robotPath[++i];
    } else {
      local += c == kRobotSeparator ? kPathSeparator : c;
    }
  }
  return local;
}

// The local separator never occurs inside a two-byte character.
std::string RobotPath(std::string path) {
  for (char& c : path)
    if (c == kPathSeparator) c = kRobotSeparator;
  return path;
}

}  // namespace

// Both the numeric waits and their text forms come from the motion, so FieldValue can recognise an
// untouched wait by its text and keep it as it is.
CSoundDlg::CSoundDlg(MotionDocument& document, Dialogs& dialogs, Prompts& prompts)
    : startSound(document.session.motion().startSound),
      endSound(document.session.motion().endSound),
      startWaitText(std::to_string(document.session.motion().startWait)),
      endWaitText(std::to_string(document.session.motion().endWait)),
      startWait(document.session.motion().startWait),
      endWait(document.session.motion().endWait),
      startTorqueOn(document.session.motion().startTorqueOn),
      endTorqueOff(document.session.motion().endTorqueOff),
      document(&document),
      cardRootOf(
          [](std::string_view path) { return FileSystemRootOf(path, RootLookup::kAsWritten); }),
      dialogs_(dialogs),
      prompts_(prompts) {}

void CSoundDlg::OnInit(Controls& controls) {
  controls.SetRange(sound::kWaitSpin, kWaitField.lower, kWaitField.upper);
  controls.SetChecked(sound::kShowStart, true);
  controls.SetChecked(sound::kShowEnd, false);
  // This is reset before the first Show so that Show does not store the still-empty controls over
  // the copies.
  shownMode = -1;
  Show(controls, 0);
}

bool CSoundDlg::OnEvent(Controls& controls, int id, ControlEvent event) {
  if (event != ControlEvent::kClicked) return false;
  switch (id) {
    case sound::kShowStart:
      Show(controls, 0);
      return false;
    case sound::kShowEnd:
      Show(controls, 1);
      return false;
    case sound::kBrowse:
      BrowseSound(controls);
      return false;
    case kIdOk:
      return TakeValues(controls);
    case kIdCancel:
      return true;
    default:
      return false;
  }
}

void CSoundDlg::StoreShown(const Controls& controls) {
  // This writes into the side recorded in shownMode, not the side whose radio button is checked,
  // because Show calls it after the user's click has already moved the radio.
  const bool end = shownMode == 1;
  // The robot reads the name in CP932: a character it lacks becomes '?'.
  (end ? endSound : startSound) = ShownAsSystemText(controls.Text(sound::kSound));
  (end ? endWaitText : startWaitText) = controls.Text(sound::kWait);
  (end ? endTorqueOff : startTorqueOn) = controls.IsChecked(sound::kTorque) ? 1 : 0;
}

bool CSoundDlg::TakeValues(Controls& controls) {
  StoreShown(controls);
  std::optional<int> waits[2];
  // The start side is checked first, so when both sides are bad, the start side is the one shown
  // and named.
  for (const int mode : {0, 1}) {
    const bool end = mode == 1;
    const std::string& name = end ? endSound : startSound;
    const bool nameFits = FitsProgram(name);
    // A wait shown as it came from the motion is kept, whatever it is.
    waits[mode] =
        FieldValue(end ? endWaitText : startWaitText, kWaitField, end ? endWait : startWait);
    if (nameFits && waits[mode]) continue;
    TurnTo(controls, mode);
    if (!nameFits) {
      prompts_.ShowMessage(kMsgSoundNameUnfit, BoxKind::kExclamation, {ShownFromCp932(name)});
      controls.Focus(sound::kSound);
    } else {
      RefuseField(kWaitField, controls, prompts_);
    }
    return false;
  }
  // startWait and endWait change only here, after both sides have passed. A refusal leaves them as
  // the motion had them.
  startWait = *waits[0];
  endWait = *waits[1];
  return true;
}

void CSoundDlg::TurnTo(Controls& controls, int mode) {
  if (mode == shownMode) return;
  controls.SetChecked(sound::kShowStart, mode == 0);
  controls.SetChecked(sound::kShowEnd, mode == 1);
  Show(controls, mode);
}

void CSoundDlg::Show(Controls& controls, int mode) {
  if (shownMode != -1) StoreShown(controls);
  const bool end = mode == 1;
  controls.SetText(sound::kTorque, Localized(end ? LocalText{"サーボトルクOFF", "Servo torque OFF"}
                                                 : LocalText{"サーボトルクON", "Servo torque ON"}));
  controls.SetText(sound::kSound, ShownFromCp932(end ? endSound : startSound));
  controls.SetText(sound::kWait, end ? endWaitText : startWaitText);
  // The one check box stands for startTorqueOn on the start side and for endTorqueOff on the end
  // side, which is why its label changes with the side.
  controls.SetChecked(sound::kTorque, (end ? endTorqueOff : startTorqueOn) != 0);
  shownMode = mode;
}

void CSoundDlg::BrowseSound(Controls& controls) {
  // The working copy, not what has been typed since the last switch.
  const std::string& shown = shownMode == 1 ? endSound : startSound;
  const std::string& logPath = document->logPath;
  // The robot writes its servo logs on its card, so the log's file system is
  // the card.
  const std::string root = logPath.empty() ? std::string() : cardRootOf(logPath);
  FileDialogRequest request;
  request.open = true;
  request.defaultExtension = "wav";
  // Sound names are Shift_JIS, as the robot reads them; paths are UTF-8.
  request.initialName = root + Cp932ToUtf8(LocalPath(shown)).value_or(std::string());
  request.filter = SystemText(Localized({"音声ファイル|*.wav||", "Sound file|*.wav||"}));
  request.initialFolder = FolderOf(logPath) + kSoundFolder;
  const auto answer = dialogs_.AskFile(request);
  if (!answer) return;

  // The robot names the file from its card's root.
  const std::string& path = answer->path;
  const std::string pathRoot = cardRootOf(path);
  std::string fromRoot;
  // For example, with root "E:\", the pick "E:\voice\303.wav" gives "voice\303.wav". Without a
  // matching root, everything up to the first separator is dropped, and a path with no separator
  // is kept whole.
  if (!pathRoot.empty() && path.starts_with(pathRoot)) {
    fromRoot = path.substr(pathRoot.size());
  } else {
    const std::size_t separator = path.find(kPathSeparator);
    fromRoot = separator == std::string::npos ? path : path.substr(separator + 1);
  }
  const std::string robotName = RobotPath(fromRoot);
  // A name holding a character that CP932 lacks is refused here, instead of being left for
  // StoreShown to turn that character into '?'.
  if (!Utf8ToCp932(robotName)) {
    prompts_.ShowMessage(kMsgSoundNameNotShiftJis, BoxKind::kExclamation, {robotName});
    return;
  }
  controls.SetText(sound::kSound, robotName);
}

bool EditStartEndProcessing(MotionDocument& document, EditorUi& ui) {
  CSoundDlg dialog(document, ui.dialogs, ui.prompts);
  if (ui.dialogs.RunModal(dialog) != kIdOk) return false;
  // All six values reach the session together and only after OK, so Cancel leaves the motion
  // untouched.
  document.session.SetProcessing(dialog.startSound, dialog.endSound, dialog.startWait,
                                 dialog.endWait, dialog.startTorqueOn, dialog.endTorqueOff);
  return true;
}

}  // namespace kz
