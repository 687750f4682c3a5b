#pragma once

#include <optional>
#include <string>
#include <utility>

#include "figure/figure_data.h"
#include "robot/dry_run.h"
#include "robot/program_to_run.h"
#include "ui/controls.h"
#include "ui/dialogs.h"

namespace kz {

namespace ctl {
// The dry-run dialog's posture list, summary, timeline, show-after-write box
// and the physical check's findings.
inline constexpr int kDryRunPosture = 1090;
inline constexpr int kDryRunSummary = 1091;
inline constexpr int kDryRunTimeline = 1092;
inline constexpr int kDryRunShowAfterWrite = 1093;
inline constexpr int kDryRunFindings = 1094;
}  // namespace ctl

// Where and why a dry run stopped, for the user.
std::string DescribeDryRunError(const DryRunError& error);

// Shows what the robot will do with a program: the timeline of its moves,
// sounds and torque switches, how long it runs or where it fails, and what
// the physical check finds in the run (the figure `figure` falling, solids
// colliding, servos past their range or speed). A program text runs in the
// posture picked; the robot reads it at start.
class CDryRunDlg : public DialogLogic {
 public:
  static constexpr int kTemplateId = 180;
  // The timeline lists this many events at most: a long run's whole text
  // would hold the window for seconds (kzmotion-cli run lists them all).
  static constexpr std::size_t kShownEvents = 10'000;

  // `run`, when given, is the program's run in `posture`, made already: the
  // dialog opens on it without running the program again.
  CDryRunDlg(ProgramToRun program, Posture posture, bool showAfterWrite,
             std::optional<DryRun> run = std::nullopt, FigureData figure = StandardFigure())
      : showAfterWrite(showAfterWrite),
        program_(std::move(program)),
        posture_(posture),
        firstRun_(std::move(run)),
        figure_(std::move(figure)) {}

  int TemplateId() const override { return kTemplateId; }
  void OnInit(Controls& controls) override;
  bool OnEvent(Controls& controls, int id, ControlEvent event) override;

  // Whether the user wants it after every write, as the dialog closed.
  bool showAfterWrite;

 private:
  void Show(Controls& controls, const DryRun& run) const;

  ProgramToRun program_;
  Posture posture_;  // the one shown first
  std::optional<DryRun> firstRun_;
  FigureData figure_;
};

}  // namespace kz
