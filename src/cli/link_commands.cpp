/*
 * Adds the commands that reach the robot's card or build its records. send puts one pose on the
 * robot; play steps through the whole motion until it ends or Ctrl+C; capture appends the robot's
 * measured pose to an edit-data file; record writes one pose's record to a file without a robot.
 * Each command keeps its typed words in its own LinkWords, shared by the parser and its run
 * function. During play, stopRequested links the Ctrl+C handler to the waits and prompts, and
 * after a stop the pose file is cleared within a time limit.
 */
#include "cli/link_commands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "cli/card_options.h"
#include "cli/exit_codes.h"
#include "cli/motion_findings.h"
#include "cli/number_word.h"
#include "commands/capture_commands.h"
#include "commands/edit_data_commands.h"
#include "commands/motion_file_commands.h"
#include "commands/playback_commands.h"
#include "commands/robot_link.h"
#include "formats/records.h"
#include "link/capture.h"
#include "link/playback.h"
#include "link/pose_record_options.h"
#include "link/remote_connection.h"
#include "link/send_to_robot.h"
#include "model/pose_guard.h"
#include "platform/file_io.h"
#include "platform/http_client.h"
#include "platform/interrupt.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace kz {
namespace {

// How long clearing the pose file may take after Ctrl+C: a card that stopped
// answering must not hold the command.
constexpr std::chrono::milliseconds kClearAfterStop{700};

// The words of one command, as typed (UTF-8).
struct LinkWords {
  std::string input;
  std::string output;
  std::string card;
  std::string host;
  int pose = 0;  // numbered from 1
};

void AddInput(CLI::App& command, LinkWords& words) {
  AddFileArgument(command, "MOTION.KZI", words.input, "the edit-data file");
}

void AddOutput(CLI::App& command, LinkWords& words, const std::string& valueName,
               const std::string& description) {
  AddTextOption(command, "-o", words.output, valueName, description)->required();
}

void AddPose(CLI::App& command, LinkWords& words) {
  AddCheckedOption(
      command, "--pose", "N", "the pose, 1 = the first",
      [&words](const std::string& text) {
        // 0 marks a refused word, since a pose number starts at 1; "--pose 0" and "--pose x" are
        // both refused.
        words.pose = NumberWord(text, 1, INT_MAX).value_or(0);
        return words.pose > 0;
      },
      "--pose takes a pose number from 1")
      ->required();
}

// Points the document at the card of the command line. False, after saying
// so, when a card folder has no ADDON for the robot's remote program.
bool UseTarget(CliSession& session, const LinkWords& words) {
  MotionDocument& document = session.document;
  // A non-empty host makes the target FlashAir and skips the card folder check.
  if (!words.host.empty()) {
    document.useFlashAir = true;
    document.flashAirHost = words.host;
    return true;
  }
  const auto card = CommandLinePath(words.card);
  if (!card) return false;
  document.useFlashAir = false;
  document.cardFolder = JoinPath(*card, "");  // with its final separator
  // When the folder lacks ADDON, CheckCardFolder reports it through the prompts and returns false.
  return CheckCardFolder(document, session.prompts);
}

// Labels are CP932 text; a label that does not convert prints as "?".
std::string LabelText(const Pose& pose) { return Cp932ToUtf8(pose.label).value_or("?"); }

// Opens the motion and checks that it has pose `number`.
bool OpenWithPose(CliSession& session, const std::string& path, const char* command, int number) {
  if (!LoadMotionFile(session.document, session.ui, path)) return false;
  const int count = session.document.poseCount();
  // number is at least 1 (from --pose, or the 1 that play passes), so only the upper end needs
  // checking. For example, 3 poses and --pose 5 print "the motion has 3 poses, not 5".
  if (number <= count) return true;
  if (count == 0)
    std::fprintf(stderr, "kzmotion-cli %s: the motion has no poses\n", command);
  else
    std::fprintf(stderr, "kzmotion-cli %s: the motion has %d poses, not %d\n", command, count,
                 number);
  return false;
}

// Atomic because the interrupt handler sets it while the play loop and prompts read it.
std::atomic<bool> stopRequested = false;

// Also ends a request to the card under way: a silent card would otherwise
// keep Ctrl+C waiting for its time limits.
void RequestStop() {
  stopRequested = true;
  AbortHttpRequests();
}

// Waits `milliseconds` on the monotonic clock; false as soon as Ctrl+C is
// pressed.
bool WaitUnlessStopped(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  // Sleeping in 20 ms slices bounds how late a stop is noticed. A 500 ms wait ends within about 20
  // ms of Ctrl+C, and the last slice is only end - now, so the wait does not overshoot.
  constexpr auto kSlice = std::chrono::milliseconds(20);
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (Clock::time_point now = Clock::now(); !stopRequested && now < end; now = Clock::now())
    std::this_thread::sleep_for(std::min<Clock::duration>(kSlice, end - now));
  // Gives false after a stop, even one that came during the final slice.
  return !stopRequested;
}

// Passes messages on until Ctrl+C: what fails after it (the request it cut
// short) is no news to the user.
class StoppablePrompts : public Prompts {
 public:
  explicit StoppablePrompts(Prompts& inner) : inner_(inner) {}
  using Prompts::ShowMessage;
  Button ShowMessage(int messageId, BoxKind kind, const std::vector<std::string>& args,
                     const std::string& details) override {
    // After Ctrl+C, every message is dropped and any question is answered Cancel, so nothing waits
    // on the user.
    if (stopRequested) return Button::kCancel;
    return inner_.ShowMessage(messageId, kind, args, details);
  }

 private:
  Prompts& inner_;
};

// Clears the card's pose file, giving up after `budget`.
void ClearPoseFileWithin(const MotionDocument& document, const LinkSession& link,
                         std::chrono::milliseconds budget) {
  // RequestStop left HTTP requests aborted; they are resumed so that the clear can go out at all.
  ResumeHttpRequests();
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    // The predicate covers both a spurious wake and a done set before the wait began. On timeout,
    // aborting the request makes ClearPoseFile return.
    if (!finished.wait_for(lock, budget, [&] { return done; })) AbortHttpRequests();
  });
  ClearPoseFile(document, link);
  {
    std::lock_guard lock(mutex);
    // done is set under the lock so the watchdog cannot miss it between its check and its wait.
    done = true;
  }
  finished.notify_one();
  // Joined before returning because the thread refers to this frame's mutex, flag and condition
  // variable.
  watchdog.join();
}

int RunSend(Settings settings, const GlobalOptions& options,
            const std::shared_ptr<const LinkWords>& words) {
  if (!CommandLineHost("send", words->host)) return kBadCommandLine;
  const auto input = CommandLinePath(words->input);
  if (!input) return kBadCommandLine;
  CliSession session(std::move(settings), options);
  // The file is opened before the target is set, so a bad file or pose number fails without
  // touching the card.
  if (!OpenWithPose(session, *input, "send", words->pose)) return kFailed;
  if (!UseTarget(session, *words)) return kFailed;
  WarnAboutFindings("send", MotionFindings(session, "send"));
  // Poses are numbered from 1 on the command line and from 0 in the motion; OpenWithPose has
  // already checked the range.
  const int index = words->pose - 1;
  if (!SendToRobot(session.document, session.link, session.prompts, index)) return kFailed;
  std::printf(
      "pose %d %s\n", words->pose,
      LabelText(session.document.session.motion().poses[static_cast<std::size_t>(index)]).c_str());
  return kDone;
}

int RunPlay(Settings settings, const GlobalOptions& options,
            const std::shared_ptr<const LinkWords>& words) {
  if (!CommandLineHost("play", words->host)) return kBadCommandLine;
  const auto input = CommandLinePath(words->input);
  if (!input) return kBadCommandLine;
  CliSession session(std::move(settings), options);
  if (!OpenWithPose(session, *input, "play", 1)) return kFailed;
  if (!UseTarget(session, *words)) return kFailed;

  MotionDocument& document = session.document;
  // The flag is cleared and requests are resumed before the handler goes in, so a stale stop
  // cannot end this play at once.
  stopRequested = false;
  ResumeHttpRequests();
  CatchInterrupt(RequestStop);  // a card write under way completes

  // As the window does: refused before the first pose goes out.
  if (!PosesFitRobot(document.session.motion().poses, session.prompts)) return kFailed;
  WarnAboutFindings("play", MotionFindings(session, "play"));
  StoppablePrompts prompts(session.prompts);
  // Each StepPlayback sends the next pose and reports which pose went out and how long to wait. A
  // negative pose means a failed send, and a negative wait means the motion has ended.
  BeginPlayback(document);
  for (;;) {
    const PlaybackSent sent = StepPlayback(document, session.link, prompts);
    if (stopRequested) break;           // in the middle of the send
    if (sent.pose < 0) return kFailed;  // the send has said why
    std::printf(
        "pose %d %s\n", sent.pose + 1,
        LabelText(document.session.motion().poses[static_cast<std::size_t>(sent.pose)]).c_str());
    std::fflush(stdout);
    // The last pose has gone out and nothing follows, so play ends with exit code 0.
    if (sent.waitMs < 0) return kDone;
    if (!WaitUnlessStopped(sent.waitMs)) break;
  }
  // Stopped: the robot should not take the last pose up again.
  document.playing = false;
  // The pose file is cleared, within at most 700 ms, before the command reports "stopped" with
  // exit code 130, whether or not the clear succeeded.
  ClearPoseFileWithin(document, session.link, kClearAfterStop);
  std::fputs("stopped\n", stdout);
  return kStopped;
}

int RunCapture(Settings settings, const GlobalOptions& options,
               const std::shared_ptr<const LinkWords>& words) {
  if (!CommandLineHost("capture", words->host)) return kBadCommandLine;
  const auto output = CommandLinePath(words->output);
  if (!output) return kBadCommandLine;
  // Program text is refused because the captured pose is saved as edit data.
  if (IsProgramTextPath(*output)) {
    std::fputs("kzmotion-cli capture: -o takes an edit-data file (.KZI)\n", stderr);
    return kBadCommandLine;
  }
  CliSession session(std::move(settings), options);
  MotionDocument& document = session.document;
  // An existing file is loaded first so the new pose goes after its poses. A missing file starts
  // from the empty document and is created by the save.
  if (FileExists(*output) && !LoadMotionFile(document, session.ui, *output)) return kFailed;
  if (!UseTarget(session, *words)) return kFailed;
  // A full motion (or a refused travel time) adds no pose: the file is then
  // left as it was rather than have its last pose replaced.
  if (!AppendCapturedPose(document, session.link, session.prompts)) return kFailed;
  // Any save result other than kSaved fails the command, leaving the file as the save left it.
  if (SaveEditDataTo(document, session.prompts, *output) != SaveResult::kSaved) return kFailed;
  // Once the append has succeeded, poseCount is the 1-based number of the pose just added.
  std::printf("pose %d %s\n", document.poseCount(), LabelText(document.current()).c_str());
  return kDone;
}

int RunRecord(Settings settings, const GlobalOptions& options,
              const std::shared_ptr<const LinkWords>& words) {
  // record needs no card, so it has no host check and no UseTarget.
  const auto input = CommandLinePath(words->input);
  const auto output = CommandLinePath(words->output);
  if (!input || !output) return kBadCommandLine;
  CliSession session(std::move(settings), options);
  if (!OpenWithPose(session, *input, "record", words->pose)) return kFailed;
  const Pose& pose =
      session.document.session.motion().poses[static_cast<std::size_t>(words->pose - 1)];
  // The record is for the robot's card, as a sent one.
  if (!PoseFitsRobot(pose, words->pose - 1, session.prompts)) return kFailed;
  // The record is built with the options the document's settings give a send, and written
  // atomically to the -o path.
  if (!WriteFileAtomically(*output, PoseRecord(pose, PoseRecordOptionsOf(session.document)))) {
    std::fprintf(stderr, "kzmotion-cli record: cannot write %s\n", words->output.c_str());
    return kFailed;
  }
  return kDone;
}

}  // namespace

// Each command gets its own LinkWords, so words parsed for one command never leak into another's
// fields.
void AddLinkCommands(CommandLine& line) {
  const auto send = std::make_shared<LinkWords>();
  CLI::App& sending =
      line.Add("send",
               {{"MOTION.KZI --pose N (--card FOLDER | --flashair HOST)",
                 "send pose N (1 = the first) to the robot"}},
               "Sends one pose of the motion to the robot, as the editor's send button does.",
               [send](Settings settings, const GlobalOptions& options) {
                 return RunSend(std::move(settings), options, send);
               });
  AddInput(sending, *send);
  AddPose(sending, *send);
  AddCardOptions(sending, send->card, send->host);

  const auto play = std::make_shared<LinkWords>();
  CLI::App& playing =
      line.Add("play",
               {{"MOTION.KZI (--card FOLDER | --flashair HOST)",
                 "play the motion on the robot as the file says; Ctrl+C stops it"}},
               "Plays the motion on the robot pose by pose, with its loop count and back and\n"
               "forth; Ctrl+C stops it (exit code 130).",
               [play](Settings settings, const GlobalOptions& options) {
                 return RunPlay(std::move(settings), options, play);
               });
  AddInput(playing, *play);
  AddCardOptions(playing, play->card, play->host);

  const auto capture = std::make_shared<LinkWords>();
  CLI::App& capturing =
      line.Add("capture",
               {{"(--card FOLDER | --flashair HOST) -o MOTION.KZI",
                 "add the robot's measured servo values as a new last pose"}},
               "Adds the servo values the robot measured as a new last pose of the edit-data\n"
               "file, which is created when it is missing.",
               [capture](Settings settings, const GlobalOptions& options) {
                 return RunCapture(std::move(settings), options, capture);
               });
  AddCardOptions(capturing, capture->card, capture->host);
  // capture has no input argument; -o names both the file read and the file written.
  AddOutput(capturing, *capture, "MOTION.KZI", "the edit-data file to add the pose to");

  const auto record = std::make_shared<LinkWords>();
  CLI::App& recording =
      line.Add("record",
               {{"MOTION.KZI --pose N -o SERVO.LOG",
                 "write pose N's 128-byte record as the settings would send it"}},
               "Writes the record the editor sends the robot for one pose, without a robot.",
               [record](Settings settings, const GlobalOptions& options) {
                 return RunRecord(std::move(settings), options, record);
               });
  AddInput(recording, *record);
  AddPose(recording, *record);
  AddOutput(recording, *record, "SERVO.LOG", "the file to write the record to");
}

}  // namespace kz
