/*
 * Turns a motion into the text of a motion program. WritePoseGroup fills a pose array's words from
 * a pose (torque words, servo values relative to the standard values, and LED words) and appends
 * one group for it, plus a wait when the pose holds. BuildProgramText writes the header and start
 * statements, then the poses, then the closing statements. The poses are written once, or with
 * options.perPosture three times, for the standing, ground and chair sections behind a posture
 * dispatch. Forward jumps are first written with target 0 and overwritten in place by Patch once
 * the target is known, which relies on a jump's text having the same length whatever its target.
 */
#include "formats/program_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "formats/pose_leds.h"
#include "formats/program_text.h"
#include "platform/text_encoding.h"

namespace kz {
namespace {

constexpr std::uint16_t kTorqueWord = 0x0064;
constexpr std::size_t kFirstLedWord = 64;

// Servo values of the seated sections. On the ground every servo but the
// neck and head (indices 11 to 13) takes the table; on the charging chair only
// the legs (indices 0 to 9) do.
constexpr std::array<std::int16_t, kServoCount> kGroundPostureTable = {
    0, -950, -300, -180, -20, 0, 950, 260, 150, 35, 0, 0, 0, 0, -130, 760, 25, 150, -740, -5};
constexpr std::array<std::int16_t, kServoCount> kChairPostureTable = {
    0, -830, -150, -65, -35, 0, 830, 110, 35, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr int kStandingSection = 0;
constexpr int kGroundSection = 1;
constexpr int kChairSection = 2;

const std::string& PostureName(int postureIndex) {
  static const std::array<std::string, 3> names = {SystemText("立ち姿勢"), SystemText("座り姿勢"),
                                                   SystemText("充電椅子")};
  return names[static_cast<std::size_t>(postureIndex)];
}

bool IsPostureSection(int postureIndex) {
  return postureIndex >= kStandingSection && postureIndex <= kChairSection;
}

std::int32_t ServoValue(const Pose& pose, int k, int postureIndex) {
  const auto index = static_cast<std::size_t>(k);
  // On the ground, the table replaces the pose's value outright: servo 1 in the ground section
  // gives -950 whatever the pose holds. With postureIndex -1 (no sections, or the way back), the
  // pose's own value is used.
  if (postureIndex == kGroundSection && (k < 11 || k > 13)) return kGroundPostureTable[index];
  if (postureIndex == kChairSection && k <= 9) return kChairPostureTable[index];
  return pose.servo[index];
}

std::uint32_t Offset(const std::string& out) { return static_cast<std::uint32_t>(out.size()); }

// Overwrites a placeholder of the same length, as a seek and rewrite would.
void Patch(std::string& out, std::size_t at, const std::string& text) {
  // This is only correct when the placeholder at `at` is exactly text.size() long, so that every
  // later offset stays where it was.
  out.replace(at, text.size(), text);
}

// A synchronised pose with a start time: wait until the time has come, then
// fall through into the pose's group that follows.
void AppendSynchronisedStart(std::string& out, const Pose& pose, const ProgramOptions& options) {
  const std::uint32_t check = Offset(out);
  AppendCheckSynchro(out, pose.label, options.synchroRegister, pose.startTime);
  const std::size_t test = out.size();
  AppendSynchroTest(out, options.synchroRegister, 0);
  AppendSynchroWait(out, options.waitSynchroTime, check);
  std::string resolved;
  // The test's target is the offset right after the wait, where the pose's group will begin. It is
  // known only once the wait is written, so the test was first written with target 0.
  AppendSynchroTest(resolved, options.synchroRegister, Offset(out));
  Patch(out, test, resolved);
}

}  // namespace

void WritePoseGroup(const Pose& pose, const StandardValues& standard, int postureIndex,
                    std::string& out) {
  PoseArrayWords words{};
  // Servo ID n holds words 2n-2 (target) and 2n-1 (torque), n = 1 to 24.
  for (int n = 1; n <= 24; ++n) words[static_cast<std::size_t>(2 * n - 1)] = kTorqueWord;
  for (int k = 0; k < kServoCount; ++k) {
    const auto base = static_cast<std::int16_t>(standard[static_cast<std::size_t>(k)]);
    // Servo index k lands in word 2k+2, so index 0 goes to word 2 and index 19 to word 40. The
    // difference wraps to 16 bits: a value of -950 over a standard value of -900 gives -50, stored
    // as 0xFFCE.
    words[static_cast<std::size_t>(2 * k + 2)] =
        static_cast<std::uint16_t>(ServoValue(pose, k, postureIndex) - base);
  }
  const auto leds = PoseLedWords(pose);
  std::copy(leds.begin(), leds.end(), words.begin() + kFirstLedWord);

  // Only sections 0 to 2 name their posture. The plain program and the way back pass an empty
  // name.
  AppendPoseGroup(out, IsPostureSection(postureIndex) ? PostureName(postureIndex) : "", pose.label,
                  words, pose.travelTime);
  if (pose.holdTime > 0) AppendWait(out, pose.holdTime);
}

std::optional<std::string> BuildProgramText(const Motion& motion, const ProgramOptions& options) {
  std::string out;
  AppendHeader(out);
  if (motion.startTorqueOn) {
    AppendSetPositionHead(out);
    for (int k = 0; k < kServoCount; ++k) AppendSetPositionLine(out, k);
    AppendSetPositionMove(out);
    AppendTorqueOn(out);
  }
  if (!motion.startSound.empty()) AppendSound(out, "START", motion.startSound);
  if (motion.startWait > 0) AppendWait(out, motion.startWait);

  // Where the posture dispatch's placeholders wait for their targets.
  std::size_t groundCheck = 0;
  std::size_t chairCheck = 0;
  std::size_t standingEnd = 0;
  std::size_t groundEnd = 0;
  int postureIndex = -1;
  if (options.perPosture) {
    AppendPostureCheckPart1(out);
    groundCheck = out.size();
    AppendPostureCheckPart2(out);
    chairCheck = out.size();
    AppendPostureCheckPart3(out);
    postureIndex = kStandingSection;
  }

  const bool loops = motion.loopCount > 1;
  const bool synchronised = std::any_of(motion.poses.begin(), motion.poses.end(),
                                        [](const Pose& p) { return p.flags & kStartSynchronised; });
  std::uint32_t countDown = 0;
  for (;;) {
    int timer = 1;
    if (synchronised) AppendSetSynchroTimer(out, timer, options.synchroRegister);
    if (loops) {
      AppendSetLoopCounter(out, motion.loopCount);
      countDown = Offset(out);
      AppendCountDown(out);
    }
    for (int i = 0; i < motion.poseCount(); ++i) {
      const Pose& pose = motion.poses[static_cast<std::size_t>(i)];
      if (pose.flags & kStartSynchronised) {
        // Synchronised starts are not combined with per-posture sections, so the whole text is
        // refused.
        if (options.perPosture) return std::nullopt;
        if (pose.startTime != 0)
          AppendSynchronisedStart(out, pose, options);
        else
          AppendSetSynchroTimer(out, ++timer, options.synchroRegister);
      }
      WritePoseGroup(pose, options.standardValues, postureIndex, out);
    }
    // The way back is written plain in every section.
    if (motion.backAndForth)
      for (int i = motion.poseCount() - 2; i >= 0; --i)
        WritePoseGroup(motion.poses[static_cast<std::size_t>(i)], options.standardValues, -1, out);
    if (!options.perPosture) break;

    // end is where this section's poses stop. In the first two sections the placeholder jump is
    // written here; in the chair section this is where the end group begins.
    const std::size_t end = out.size();
    if (postureIndex == kChairSection) {
      // The chair section falls through into the end group; the other two
      // jump there.
      AppendPostureEndHead(out);
      std::string jump;
      AppendPlainJump(jump, static_cast<std::uint32_t>(end));
      Patch(out, groundEnd, jump);
      Patch(out, standingEnd, jump);
      break;
    }
    // A placeholder jump to the end group, patched once the chair section is written. The dispatch
    // jump built next targets the offset right after it, where the following section's head
    // starts.
    AppendPlainJump(out, 0);
    std::string dispatch;
    AppendPostureJump(dispatch, Offset(out));
    if (postureIndex == kStandingSection) {
      standingEnd = end;
      AppendGroundPostureHead(out);
      // The dispatch written before the poses now learns where the ground section begins; on the
      // second pass, the chair dispatch learns the same.
      Patch(out, groundCheck, dispatch);
    } else {
      groundEnd = end;
      AppendChairPostureHead(out);
      Patch(out, chairCheck, dispatch);
    }
    ++postureIndex;
  }

  // countDown holds the offset written on the last pass through the loop.
  if (loops) AppendCheckCounter(out, countDown);
  if (!motion.endSound.empty()) AppendSound(out, "END", motion.endSound);
  if (motion.endWait > 0) AppendWait(out, motion.endWait);
  if (motion.endTorqueOff) AppendTorqueOff(out);
  AppendFinalLine(out);
  return out;
}

}  // namespace kz
