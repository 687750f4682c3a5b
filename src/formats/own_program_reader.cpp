#include "formats/own_program_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "formats/pose_leds.h"
#include "formats/program_groups.h"
#include "formats/program_names.h"
#include "formats/program_text.h"
#include "platform/text_encoding.h"

namespace kz {
namespace {

constexpr std::string_view kPoseType = "0";
constexpr std::string_view kCheckType = "1";
constexpr std::string_view kSettingType = "2";
constexpr std::string_view kSoundType = "6";
constexpr std::string_view kWaitType = "10";
constexpr std::string_view kSynchroTimer = "SET SYNCHRO TIMER";
constexpr std::string_view kCheckSynchro = "CHECK SYNCHRO ";

std::string Header() {
  std::string header;
  AppendHeader(header);
  return header;
}

bool Is(const ProgramGroup& group, std::string_view name, std::optional<std::string_view> type) {
  return group.name == name && group.type == type;
}

// What the groups say, in the writer's order: the start and end processing
// and the loop in `motion`, and the pose groups of each posture section as
// they stand (the only section when the program is not per posture). A
// pose's label is its whole block name here, and a wait right after a pose
// is taken as its hold time.
struct ProgramOutline {
  Motion motion;
  ProgramOptions options;
  std::vector<std::vector<Pose>> sections{1};
  bool endWaitRead = false;
};

std::optional<Pose> ReadPose(const ProgramGroup& group, const StandardValues& standard) {
  const auto values = ReadPoseGroupBody(group.body);
  if (!values) return std::nullopt;
  Pose pose;
  // The array holds each servo's value less its standard value, in 16 bits.
  for (int k = 0; k < kServoCount; ++k) {
    const auto index = static_cast<std::size_t>(k);
    pose.servo[index] = static_cast<std::int16_t>(values->words[2 * index + 2] + standard[index]);
  }
  PoseLedWordArray leds{};
  std::copy_n(values->words.begin() + 64, leds.size(), leds.begin());
  if (!SetPoseLedsFromWords(leds, pose)) return std::nullopt;
  pose.travelTime = values->travelTime;
  pose.label = std::string(group.name);
  return pose;
}

std::optional<ProgramOutline> Outline(const std::vector<ProgramGroup>& groups,
                                      const StandardValues& standard) {
  ProgramOutline outline;
  Motion& motion = outline.motion;
  motion.startWait = 0;
  motion.endWait = 0;
  outline.options.standardValues = standard;
  bool posesBegun = false;
  bool holdMayFollow = false;
  // The start time of a synchronised start written before the next pose.
  std::optional<std::int32_t> pendingStart;
  for (const ProgramGroup& group : groups) {
    const bool afterPose = holdMayFollow;
    holdMayFollow = false;
    if (group.type == kPoseType) {
      auto pose = ReadPose(group, standard);
      if (!pose) return std::nullopt;
      if (pendingStart) {
        pose->flags |= kStartSynchronised;
        pose->startTime = *pendingStart;
        pendingStart.reset();
      }
      outline.sections.back().push_back(std::move(*pose));
      posesBegun = true;
      holdMayFollow = true;
    } else if (Is(group, "WAIT", kWaitType)) {
      const auto wait = DecimalAfter(group.body, "<wait data=\"");
      if (!wait) return std::nullopt;
      if (!posesBegun) {
        motion.startWait = *wait;
      } else if (afterPose) {
        outline.sections.back().back().holdTime = *wait;
      } else {
        motion.endWait = *wait;
        outline.endWaitRead = true;
      }
    } else if (Is(group, "START SOUND", kSoundType) || Is(group, "END SOUND", kSoundType)) {
      const auto name = QuotedAfter(group.body, "<play filename=\"");
      if (!name) return std::nullopt;
      (group.name.starts_with("START") ? motion.startSound : motion.endSound) = std::string(*name);
    } else if (group.name.starts_with(kSynchroTimer) && group.type == kSettingType) {
      const auto reg = HexWordAfter(group.body, "<mem_w size=\"4\" adr=\"");
      if (!reg) return std::nullopt;
      outline.options.synchroRegister = *reg;
      // The first timer opens the section; each later one starts a pose
      // synchronised at time 0.
      if (group.name.substr(kSynchroTimer.size()) != "1") pendingStart = 0;
    } else if (group.name.starts_with(kCheckSynchro) && group.type == kCheckType) {
      const auto reg = HexWordAfter(group.body, "<mem_r size=\"4\" adr=\"");
      const auto startTime = DecimalAfter(group.body, "<const data=\"");
      const auto wait = DecimalAfter(group.body, "<wait data=\"");
      if (!reg || !startTime || !wait) return std::nullopt;
      outline.options.synchroRegister = *reg;
      outline.options.waitSynchroTime = *wait;
      pendingStart = *startTime;
    } else if (Is(group, "SET LOOP COUNTER", kSettingType)) {
      const auto count = DecimalAfter(group.body, "<const data=\"");
      if (!count) return std::nullopt;
      motion.loopCount = *count;
    } else if (Is(group, "SERVO TORUQUE ON", kSettingType)) {
      motion.startTorqueOn = 1;
    } else if (Is(group, "SERVO TORUQUE OFF", kSettingType)) {
      motion.endTorqueOff = 1;
    } else if (Is(group, "KAZO POSE CHECK", std::nullopt)) {
      outline.options.perPosture = true;
    } else if (Is(group, "GROUND POSE MOTION", std::nullopt) ||
               Is(group, "CHAIR POSE MOTION", std::nullopt)) {
      outline.sections.emplace_back();
    } else if (!Is(group, "SET POSITION", kSettingType) &&
               !Is(group, "KZMOTION COUNT DOWN", kSettingType) &&
               !Is(group, "KZMOTION CHECK COUNTER", kCheckType) &&
               !Is(group, "STAND POSE MOTION", std::nullopt) &&
               !Is(group, "KAZO POSE END", std::nullopt)) {
      // Whatever holds no value must still be a group the writer writes.
      return std::nullopt;
    }
  }
  if (outline.sections.front().empty()) return std::nullopt;
  return outline;
}

// One reading of the outline: the first `poseCount` pose groups of the
// first section are the motion's poses; with `trailingWaitEnds`, the wait
// taken as the last pose group's hold is the end wait instead.
Motion Reading(const ProgramOutline& outline, bool backAndForth, bool trailingWaitEnds) {
  const std::vector<Pose>& groups = outline.sections.front();
  const std::size_t poseCount = backAndForth ? (groups.size() + 1) / 2 : groups.size();
  Motion motion = outline.motion;
  motion.backAndForth = backAndForth;
  motion.poses.assign(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(poseCount));
  if (outline.options.perPosture) {
    // The standing section names each pose after its posture.
    const std::string standing = SystemText("立ち姿勢") + " ";
    for (Pose& pose : motion.poses)
      if (pose.label.starts_with(standing)) pose.label.erase(0, standing.size());
  }
  if (trailingWaitEnds) {
    motion.endWait = groups.back().holdTime;
    if (!backAndForth) motion.poses.back().holdTime = 0;
  }
  return motion;
}

// Names the write command refuses never come from this editor.
bool NamesFitProgram(const Motion& motion) {
  if (!FitsProgram(motion.startSound) || !FitsProgram(motion.endSound)) return false;
  for (const Pose& pose : motion.poses)
    if (!FitsProgram(pose.label)) return false;
  return true;
}

}  // namespace

bool CarriesCreatorBlock(std::string_view bytes) { return bytes.starts_with(Header()); }

std::optional<OwnProgram> ReadOwnProgram(std::string_view bytes,
                                         const StandardValues& standardValues) {
  // The header holds nothing to read.
  const std::string header = Header();
  if (!bytes.starts_with(header)) return std::nullopt;
  const auto groups = SplitProgramGroups(bytes.substr(header.size()));
  if (!groups) return std::nullopt;
  const auto outline = Outline(*groups, standardValues);
  if (!outline) return std::nullopt;

  const std::vector<Pose>& groupsRead = outline->sections.front();
  const bool mayMirror = groupsRead.size() >= 3 && groupsRead.size() % 2 == 1;
  const bool waitMayEnd =
      !outline->endWaitRead && !outline->options.perPosture && groupsRead.back().holdTime != 0;
  // The readings in the order they are preferred; the first that writes the
  // same bytes again is the motion.
  for (const bool backAndForth : {true, false}) {
    if (backAndForth && !mayMirror) continue;
    for (const bool trailingWaitEnds : {false, true}) {
      if (trailingWaitEnds && !waitMayEnd) continue;
      Motion motion = Reading(*outline, backAndForth, trailingWaitEnds);
      if (!NamesFitProgram(motion)) return std::nullopt;
      const auto written = BuildProgramText(motion, outline->options);
      if (written && *written == bytes) return OwnProgram{std::move(motion), outline->options};
    }
  }
  return std::nullopt;
}

}  // namespace kz
