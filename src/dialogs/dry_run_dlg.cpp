/*
 * Runs a program in the picked posture and fills the dry-run dialog with the result. The dialog
 * shows a summary, the event timeline and the physical check's findings. The summary gives the run
 * time with counts of moves and sounds, or, when the run stopped, where it stopped and why. A run
 * passed to the constructor is shown once by OnInit and then dropped. Each later posture change
 * runs the program again. DescribeDryRunError turns each fault into one sentence, prefixed with
 * the image offset.
 */
#include "dialogs/dry_run_dlg.h"

#include <cstdio>

#include "dialogs/dry_run_timeline.h"
#include "dialogs/finding_text.h"
#include "figure/physical_check.h"
#include "platform/text_encoding.h"
#include "robot/dry_run_report.h"
#include "ui/local_text.h"

namespace kz {
namespace {

// The localized format must hold exactly one conversion taking a long long; snprintf cuts text
// past 255 characters.
std::string Formatted(const LocalText& utf8Format, long long value) {
  char text[256];
  std::snprintf(text, sizeof text, Localized(utf8Format), value);
  return text;
}

}  // namespace

std::string DescribeDryRunError(const DryRunError& error) {
  // What detail holds depends on the fault: a jump target, an instruction byte or a pose array
  // size.
  const long long detail = error.detail;
  std::string what;
  switch (error.fault) {
    case DryRunFault::kJumpNotToLineStart:
      what = Formatted({"行の先頭でない位置 0x%08llx へのジャンプ",
                        "a jump to 0x%08llx, not the start of a line"},
                       detail);
      break;
    case DryRunFault::kJumpOutsideImage:
      what = Formatted(
          {"イメージの外 0x%08llx へのジャンプ", "a jump to 0x%08llx, outside the image"}, detail);
      break;
    case DryRunFault::kUnknownStatement:
      what = Localized({"ロボットが知らない文", "a statement the robot does not know"});
      break;
    case DryRunFault::kUnknownInstruction:
      what = Formatted(
          {"ロボットが知らない命令 0x%02llx", "an instruction the robot does not know, 0x%02llx"},
          detail);
      break;
    case DryRunFault::kPoseArraySize:
      what =
          Formatted({"ポーズ配列の大きさが128でなく%lld", "a pose array of %lld, not 128"}, detail);
      break;
    case DryRunFault::kStackUnderflow:
      what = Localized({"計算の値が足りない", "a calculation short of a value"});
      break;
    case DryRunFault::kPastTheEnd:
      what = Localized(
          {"終了命令がないままイメージが終わる", "the image ends without an end instruction"});
      break;
    case DryRunFault::kTimeLimit:
      what =
          Localized({"ロボットの時間で1日たっても終わらない", "no end within a day of robot time"});
      break;
    // The limit faults print the limit itself, not the error's detail.
    case DryRunFault::kStepLimit:
      what = Formatted({"%lld ステップ実行しても終わらない", "no end within %lld steps"},
                       kDryRunStepLimit);
      break;
    case DryRunFault::kEventLimit:
      what = Formatted({"動作が %lld 回を超える", "more than %lld actions"},
                       static_cast<long long>(kDryRunEventLimit));
      break;
    case DryRunFault::kNameLimit:
      // The byte limit is shown in MiB by shifting right by 20, so a limit of 1 << 23 bytes shows
      // as 8.
      what = Formatted({"移動と音声の名前が合わせて %lld MiB を超える",
                        "more than %lld MiB of move and sound names"},
                       static_cast<long long>(kDryRunNameBytesLimit >> 20));
      break;
    case DryRunFault::kMemoryLimit:
      what = Formatted(
          {"0xffff より上への書き込みが %lld MiB を超える", "stores above 0xffff pass %lld MiB"},
          static_cast<long long>(kDryRunHighMemoryLimit >> 20));
      break;
  }
  // The offset is printed as eight hex digits, so an offset of 0x1a4 gives "At 0x000001a4: "
  // before the fault text.
  return Formatted({"位置 0x%08llx: ", "At 0x%08llx: "}, error.offset) + what;
}

void CDryRunDlg::OnInit(Controls& controls) {
  controls.ClearList(ctl::kDryRunPosture);
  // A binary program gets a single disabled entry, and a text program gets one entry per posture
  // in Posture order.
  if (program_.binary) {
    // The binary program has one motion for every posture.
    controls.AddListItem(ctl::kDryRunPosture, Localized({"すべて", "All"}));
    controls.Enable(ctl::kDryRunPosture, false);
  } else {
    for (const LocalText& posture :
         {LocalText{"立ち姿勢", "Standing"}, LocalText{"座り姿勢", "Seated"},
          LocalText{"充電椅子", "On the chair"}})
      controls.AddListItem(ctl::kDryRunPosture, Localized(posture));
  }
  // Standing is forced so that the selected index 0 matches the binary program's only entry.
  if (program_.binary) posture_ = Posture::kStanding;
  controls.SelectListItem(ctl::kDryRunPosture, static_cast<int>(posture_));
  controls.SetChecked(ctl::kDryRunShowAfterWrite, showAfterWrite);
  // With no run given, the program runs now; the reset means later shows never reuse this run.
  if (!firstRun_) firstRun_ = RunProgram(program_, posture_);
  Show(controls, *firstRun_);
  firstRun_.reset();
}

bool CDryRunDlg::OnEvent(Controls& controls, int id, ControlEvent event) {
  if (id == ctl::kDryRunPosture && event == ControlEvent::kSelectionChanged) {
    const int picked = controls.SelectedListItem(ctl::kDryRunPosture);
    // A negative index, meaning nothing is selected, runs posture 0; false keeps the dialog open.
    Show(controls, RunProgram(program_, static_cast<Posture>(picked < 0 ? 0 : picked)));
    return false;
  }
  // Only OK and Cancel close the dialog, and both store the checkbox state.
  if (id != kIdOk && id != kIdCancel) return false;
  showAfterWrite = controls.IsChecked(ctl::kDryRunShowAfterWrite);
  return true;
}

void CDryRunDlg::Show(Controls& controls, const DryRun& run) const {
  // Each comparison adds 1 when true and 0 when false, so moves and sounds count their kinds.
  int moves = 0;
  int sounds = 0;
  for (const RobotEvent& event : run.events) {
    moves += event.kind == RobotEvent::Kind::kMove;
    sounds += event.kind == RobotEvent::Kind::kSound;
  }
  std::string summary;
  // A stopped run shows how long it ran, followed by the described fault.
  if (run.error) {
    char stops[96];
    std::snprintf(stops, sizeof stops, Localized({"%s 秒で止まります。", "Stops after %s s. "}),
                  SecondsText(run.endTime).c_str());
    summary = stops + DescribeDryRunError(*run.error);
  } else {
    char counts[96];
    std::snprintf(counts, sizeof counts,
                  Localized({"最後まで %s 秒 (移動 %d 回、音声 %d 回)",
                             "Runs to its end in %s s (%d moves, %d sounds)"}),
                  SecondsText(run.endTime).c_str(), moves, sounds);
    summary = counts;
  }
  controls.SetText(ctl::kDryRunSummary, summary);
  // The timeline comes as CP932, the robot's names in it as they are.
  controls.SetText(ctl::kDryRunTimeline, ShownFromCp932(DryRunTimeline(run, kShownEvents)));

  std::string findings;
  // The physical check runs on the servo timeline taken from the run, and each finding becomes one
  // line.
  for (const PhysicalFinding& finding : CheckRun(figure_, ServoTimeline(run)))
    findings += FindingLine(finding) + "\n";
  // An empty check still shows a line, so the findings box is never blank.
  if (findings.empty()) findings = Localized({"見つかったものはありません。", "Nothing found."});
  controls.SetText(ctl::kDryRunFindings, findings);
}

}  // namespace kz
