#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "commands/recovery_files.h"
#include "model/motion.h"
#include "ui/dialogs.h"
#include "ui/prompts.h"

namespace kz {

namespace ctl {
// The recovery question's list of leftovers, the count of those it leaves
// out, and its discard buttons ("復元" is OK).
inline constexpr int kLeftoverList = 1100;
inline constexpr int kMoreLeftovers = 1101;
inline constexpr int kDiscardLeftover = 1102;
inline constexpr int kDiscardAllLeftovers = 1103;
}  // namespace ctl

// Takes a restored motion (and the path of its own file) into the
// editor; true when the editor then keeps it in a recovery file of its own,
// so that the leftover it came from can go.
using RestoreLeftoverMotion = std::function<bool(Motion, const std::string& originalPath)>;

// The one question at start-up about the unsaved edits that editors which
// ended without closing left behind, newest first. "復元" (Enter) restores
// the one picked, or says why it cannot and keeps its files; "破棄" removes
// the one picked and asks on about the rest; "すべて破棄" removes them all
// after asking; Esc leaves them all for the next start.
class CRecoveryDlg : public DialogLogic {
 public:
  static constexpr int kTemplateId = 190;
  // The most the list shows at once: the newest; a line counts the rest.
  static constexpr std::size_t kMostListed = 20;

  CRecoveryDlg(std::string folder, std::vector<Leftover> leftovers, int maxPose, Prompts& prompts,
               RestoreLeftoverMotion restore);

  int TemplateId() const override { return kTemplateId; }
  void OnInit(Controls& controls) override;
  bool OnEvent(Controls& controls, int id, ControlEvent event) override;

  // Whether a motion was restored.
  bool restored() const { return restored_; }

 private:
  void Fill(Controls& controls, int picked) const;
  const Leftover& Picked(const Controls& controls) const;
  bool Restore(const Controls& controls);
  bool DiscardPicked(Controls& controls);
  bool DiscardAll();

  std::string folder_;
  std::vector<Leftover> leftovers_;
  int maxPose_;
  Prompts& prompts_;
  RestoreLeftoverMotion restore_;
  bool restored_ = false;
};

// Asks about the leftovers in the recovery folder `folder`, when there are
// any and no other editor is asking about them; true when one was restored.
bool OfferLeftovers(const std::string& folder, int maxPose, Prompts& prompts, Dialogs& dialogs,
                    const RestoreLeftoverMotion& restore);

}  // namespace kz
