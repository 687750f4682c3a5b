/*
 * Builds and runs the start-up question about leftover motions in a recovery folder.
 * OfferLeftovers takes the folder's lock, finds the leftovers and runs CRecoveryDlg modally; each
 * button acts on the leftover picked from the list, or on all of them. Restore reads the picked
 * leftover and passes its motion to the restore callback. The helpers above the class turn paths
 * and read faults into the text the list and boxes show.
 */
#include "app/recovery_offer.h"

#include <algorithm>
#include <utility>

#include "formats/edit_data.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "ui/controls.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

// A path in the list or a message is cut to this: the list stays readable
// and no box grows without end.
constexpr std::size_t kMostShownBytes = 160;

// A path as the list and the messages show it.
std::string Shortened(const std::string& path) {
  // Paths within the limit are shown whole; a longer one keeps the prefix Utf8Prefix gives for
  // kMostShownBytes, followed by "...".
  if (path.size() <= kMostShownBytes) return path;
  return std::string(Utf8Prefix(path, kMostShownBytes)) + "...";
}

// The motion's own file for the user.
std::string ShownName(const Leftover& leftover) {
  return leftover.originalPath.empty() ? std::string(Localized({"無題", "Untitled"}))
                                       : Shortened(leftover.originalPath);
}

// "time  name  (folder)": the name first, so that a narrow list still shows it.
std::string ListEntry(const Leftover& leftover) {
  // A motion with its own file shows its file name, then its folder in parentheses when the path
  // has one. An untitled motion shows only the localized untitled name. Each part is shortened on
  // its own.
  std::string entry = leftover.savedAt + "  ";
  if (leftover.originalPath.empty()) return entry + ShownName(leftover);
  entry += Shortened(FileNameOf(leftover.originalPath));
  const std::string folder = FolderOf(leftover.originalPath);
  if (!folder.empty()) entry += "  (" + Shortened(folder) + ")";
  return entry;
}

int ReasonMessage(LeftoverFault fault) {
  switch (fault) {
    case LeftoverFault::kUnreadable:
      return kMsgLeftoverUnreadable;
    case LeftoverFault::kNotOwn:
      return kMsgLeftoverNotOwn;
    case LeftoverFault::kTooLarge:
      return kMsgLeftoverTooLarge;
    case LeftoverFault::kTooManyPoses:
      return kMsgLeftoverTooManyPoses;
    case LeftoverFault::kNotEditData:
      return kMsgLeftoverNotEditData;
  }
  // Reached only by a value outside the listed faults, which is then reported as unreadable.
  return kMsgLeftoverUnreadable;
}

std::string ReasonText(LeftoverFault fault, int maxPose) {
  std::vector<std::string> args;
  // The size limit is shown in whole MiB, rounded down by the shift: a limit of 8388608 bytes
  // shows as 8. Only these two faults take an argument.
  if (fault == LeftoverFault::kTooLarge) args.push_back(std::to_string(kMaxEditDataBytes >> 20));
  if (fault == LeftoverFault::kTooManyPoses) args.push_back(std::to_string(maxPose));
  return FormatMessage(ReasonMessage(fault), args);
}

}  // namespace

CRecoveryDlg::CRecoveryDlg(std::string folder, std::vector<Leftover> leftovers, int maxPose,
                           Prompts& prompts, RestoreLeftoverMotion restore)
    : folder_(std::move(folder)),
      leftovers_(std::move(leftovers)),
      maxPose_(maxPose),
      prompts_(prompts),
      restore_(std::move(restore)) {}

void CRecoveryDlg::OnInit(Controls& controls) { Fill(controls, 0); }

void CRecoveryDlg::Fill(Controls& controls, int picked) const {
  // Only the first kMostListed leftovers are listed. The selection is clamped into them, and the
  // line below counts the leftovers not listed, or is cleared when there are none.
  const std::size_t listed = std::min(leftovers_.size(), kMostListed);
  controls.ClearList(ctl::kLeftoverList);
  for (std::size_t i = 0; i < listed; ++i)
    controls.AddListItem(ctl::kLeftoverList, ListEntry(leftovers_[i]));
  if (listed > 0)
    controls.SelectListItem(ctl::kLeftoverList,
                            std::clamp(picked, 0, static_cast<int>(listed) - 1));
  const std::size_t rest = leftovers_.size() - listed;
  controls.SetText(
      ctl::kMoreLeftovers,
      rest == 0 ? std::string() : FormatMessage(kMsgMoreLeftovers, {std::to_string(rest)}));
}

const Leftover& CRecoveryDlg::Picked(const Controls& controls) const {
  const int picked = controls.SelectedListItem(ctl::kLeftoverList);
  const std::size_t listed = std::min(leftovers_.size(), kMostListed);
  // No selection, or one outside the listed lines, falls back to the first leftover. OnEvent calls
  // this only when leftovers_ is not empty.
  return leftovers_[picked < 0 || static_cast<std::size_t>(picked) >= listed
                        ? 0
                        : static_cast<std::size_t>(picked)];
}

bool CRecoveryDlg::OnEvent(Controls& controls, int id, ControlEvent event) {
  if (event != ControlEvent::kClicked) return false;
  // Nothing left to pick: any answer ends the question.
  if (leftovers_.empty())
    return id == kIdOk || id == kIdCancel || id == ctl::kDiscardLeftover ||
           id == ctl::kDiscardAllLeftovers;
  switch (id) {
    case kIdOk:
      return Restore(controls);
    case ctl::kDiscardLeftover:
      return DiscardPicked(controls);
    case ctl::kDiscardAllLeftovers:
      return DiscardAll();
    case kIdCancel:
      return true;  // all of them wait for the next start
    default:
      return false;
  }
}

bool CRecoveryDlg::Restore(const Controls& controls) {
  const Leftover& leftover = Picked(controls);
  auto read = ReadLeftover(folder_, leftover, maxPose_);
  if (const auto* fault = std::get_if<LeftoverFault>(&read)) {
    // Nothing is lost: the user may still pick another, or try again with
    // other settings.
    prompts_.ShowMessage(kMsgLeftoverNotRestored, BoxKind::kExclamation,
                         {ShownName(leftover), ReasonText(*fault, maxPose_),
                          Shortened(LeftoverMotionPath(folder_, leftover))});
    return false;
  }
  // Set once the leftover was read, whatever the callback answers. Its files are removed only when
  // the callback answers true; otherwise they remain for a later start.
  restored_ = true;
  if (restore_(std::move(std::get<Motion>(read)), leftover.originalPath))
    DiscardLeftover(folder_, leftover);
  return true;
}

bool CRecoveryDlg::DiscardPicked(Controls& controls) {
  // The index is taken before the erase so that Fill keeps the selection on the same line. With
  // three listed and the third removed, the clamp moves the selection to the new last line.
  const int picked = controls.SelectedListItem(ctl::kLeftoverList);
  const Leftover& leftover = Picked(controls);
  DiscardLeftover(folder_, leftover);
  // The picked reference points into leftovers_, so its offset from data() is its index.
  leftovers_.erase(leftovers_.begin() + (&leftover - leftovers_.data()));
  if (leftovers_.empty()) return true;
  Fill(controls, picked);
  return false;
}

bool CRecoveryDlg::DiscardAll() {
  // The count covers every leftover, listed or not. Any answer but Yes keeps the question open.
  if (prompts_.ShowMessage(kMsgDiscardAllLeftovers, BoxKind::kYesNoQuestion,
                           {std::to_string(leftovers_.size())}) != Button::kYes)
    return false;
  for (const Leftover& leftover : leftovers_) DiscardLeftover(folder_, leftover);
  leftovers_.clear();
  return true;
}

bool OfferLeftovers(const std::string& folder, int maxPose, Prompts& prompts, Dialogs& dialogs,
                    const RestoreLeftoverMotion& restore) {
  // Held until the question is settled, the restored leftover gone included.
  const auto asking = LockLeftovers(folder);
  // No lock means another editor is already asking. The lock lives until return, so it also covers
  // Restore's discard.
  if (!asking) return false;
  std::vector<Leftover> leftovers = FindLeftovers(folder);
  if (leftovers.empty()) return false;
  CRecoveryDlg question(folder, std::move(leftovers), maxPose, prompts, restore);
  dialogs.RunModal(question);
  return question.restored();
}

}  // namespace kz
