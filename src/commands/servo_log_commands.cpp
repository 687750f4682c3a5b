#include "commands/servo_log_commands.h"

#include <cstdio>
#include <optional>

#include "commands/log_servo_check.h"
#include "dialogs/link_failure_box.h"
#include "formats/servo_logs.h"
#include "link/flashair.h"
#include "model/editor.h"
#include "model/pose_guard.h"
#include "model/pose_label.h"
#include "platform/card_io.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

// More than a log holds, so that a longer file shows as the wrong length (a
// card sector, as the USB road reads).
constexpr std::size_t kReadLimit = kCardSectorSize;

// "サーボNN.LOG": the file's name on this computer (UTF-8).
std::string LogName(int number) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%02d.LOG", number);
  return "サーボ" + std::string(digits);
}

// The same file on the card over Wi-Fi: its name percent-encoded as UTF-8.
std::string CardLogPath(int number) {
  char path[64];
  std::snprintf(path, sizeof path, "%s/%s%02d.LOG", "ADDON", "%E3%82%B5%E3%83%BC%E3%83%9C", number);
  return path;
}

// The dialog's choice; nullopt when cancelled.
std::optional<ServoLogSeries> ChooseFirstLog(const MotionDocument& document, CommandUi ui) {
  const std::string firstName = LogName(1);
  FileDialogRequest request;
  request.open = true;
  request.defaultExtension = "LOG";
  request.initialName = document.settings().ReadText(setting::kLogPath, firstName);
  request.filter = SystemText(Localized({"サーボログ|", "Servo log|"}) + firstName + "||");
  if (document.poseCount() > 0)
    request.optionText = SystemText(Localized({"読込んだポーズデータを現在にポーズに追加する",
                                               "Add the poses read to the current poses"}));
  request.optionChecked = true;
  const auto answer = ui.dialogs.AskFile(request);
  if (!answer) return std::nullopt;
  ServoLogSeries first{answer->path, answer->optionChecked};
  // A later log of a series stands for the whole series, which is read from
  // its first log and added to the present poses. The whole number is
  // replaced, so that サーボ11.LOG counts as a later log too.
  if (FileNameOf(first.firstLog) != firstName) {
    first.firstLog = FolderOf(first.firstLog) + firstName;
    first.append = true;
  }
  return first;
}

// The bytes of log `number`, at most kReadLimit, in `bytes`; empty when it
// is missing. A card that could not be read is no end of the series: that
// failure comes back.
LinkResult ReadLog(const MotionDocument& document, const std::string& folder, int number,
                   std::string& bytes) {
  if (document.useFlashAir) {
    const LinkResult read =
        FlashAirFetch(FlashAirCardOf(document), CardLogPath(number), bytes, kReadLimit);
    return read.missing() ? LinkResult() : read;
  }
  // The robot may have written the log behind the page cache's back.
  bytes = ReadCardSector(folder + LogName(number)).value_or(std::string());
  return {};
}

}  // namespace

bool ImportServoLogs(MotionDocument& document, EditorUi& ui) {
  ServoLogSeries series;
  if (!document.useFlashAir) {
    const auto first = ChooseFirstLog(document, ui);
    if (!first) return true;
    series = *first;
  }
  return ImportServoLogSeries(document, ui, series);
}

LogSeriesRead ReadServoLogSeries(MotionDocument& document, CommandUi ui,
                                 const ServoLogSeries& series) {
  if (!document.useFlashAir) document.logPath = series.firstLog;
  const bool append = series.append;
  LoadPoseSettings(document);
  // The settings' start and end processing and loop values are taken in,
  // even when no log is read.
  EditSession& session = document.session;
  Motion motion = MotionFromSettings(document);
  motion.poses = session.motion().poses;
  session.PutMotion(motion, session.currentPose(), session.file(), FileMark::kKept);
  std::vector<Pose>& poses = motion.poses;
  const auto count = [&poses] { return static_cast<int>(poses.size()); };
  const std::string folder = FolderOf(document.logPath);
  document.logFixAnswer = 0;
  const bool keepsPoses = append && count() > 0;
  bool posesLeftOut = false;

  bool unreadable = false;
  for (int number = 1; number <= document.maxPose; ++number) {
    std::string bytes;
    if (const LinkResult read = ReadLog(document, folder, number, bytes); !read) {
      // One box: which log, that reading stops, and the card's failure.
      ui.prompts.ShowMessage(kMsgServoLogDownloadFailed, BoxKind::kOk, {"ADDON/" + LogName(number)},
                             LinkFailureText(read.failure()));
      if (number == 1) return LogSeriesRead::kNothing;
      unreadable = true;
      break;
    }
    auto values = DecodeServoLog(bytes);
    if (!values) {
      if (number > 1) break;  // the series is complete
      ui.prompts.ShowMessage(kMsgNoServoLogs, BoxKind::kOk);
      document.logPath.clear();
      return LogSeriesRead::kNothing;
    }
    if (number == 1 && !append) poses.clear();
    // The document holds at most maxPose poses; the user is told at the end.
    if (count() >= document.maxPose) {
      posesLeftOut = true;
      break;
    }
    const std::string name =
        (document.useFlashAir ? std::string("ADDON/") : folder) + LogName(number);
    if (!CheckLogServoValues(document, ui, *values, name)) continue;  // it has said why
    Pose pose = NewPose(document);
    pose.servo = *values;
    pose.label = NumberedPoseLabel(count() + 1);
    // The times come from the settings, the same for every log: one refusal
    // says it for all.
    if (!PoseTakeable(pose, count() + 1, pose.label, ui.prompts)) break;
    poses.push_back(std::move(pose));
  }

  // Over Wi-Fi there is no local log to remember for the next dialog.
  if (count() > 0 && !document.useFlashAir)
    document.settings().WriteText(setting::kLogPath, document.logPath);
  // Poses appended to the motion are an edit of it; a series read in its
  // place is the motion as the robot recorded it. Poses added to a motion
  // with unsaved edits are no reason to forget them, nor is a series that
  // could not be read to its end.
  const FileMark mark = unreadable    ? FileMark::kUnsaved
                        : !keepsPoses ? FileMark::kSaved
                                      : FileMark::kKept;
  session.PutMotion(std::move(motion), 0, session.file(), mark);
  if (posesLeftOut)
    ui.prompts.ShowMessage(kMsgPosesBeyondLimitNotRead, BoxKind::kExclamation,
                           {std::to_string(document.maxPose)});
  return unreadable ? LogSeriesRead::kCutShort : LogSeriesRead::kWhole;
}

bool ImportServoLogSeries(MotionDocument& document, EditorUi& ui, const ServoLogSeries& series) {
  const LogSeriesRead read = ReadServoLogSeries(document, ui, series);
  // The settings' loop values were taken in even when no log was read.
  ShowLoopSettings(document, ui.controls);
  if (read == LogSeriesRead::kNothing) return false;
  RebuildPoseTabs(document, ui.controls);
  if (document.poseCount() > 0) {
    ShowPose(document, ui.controls);
    EnableEditing(document, ui.controls, true);
  } else {
    ClearEditor(ui.controls);
    EnableEditing(document, ui.controls, false);
  }
  return read == LogSeriesRead::kWhole;
}

}  // namespace kz
