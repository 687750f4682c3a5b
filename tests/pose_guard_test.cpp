// Values the robot must never get (a servo outside -1500..1500, a negative
// time) are kept out on every road into a motion and refused on every road
// out to the robot, with a message naming the pose, the servo and the value.
#include "model/pose_guard.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <map>

#include "commands/binary_program_commands.h"
#include "commands/capture_commands.h"
#include "commands/direct_execute_commands.h"
#include "commands/motion_file_commands.h"
#include "commands/playback_commands.h"
#include "commands/pose_clipboard_commands.h"
#include "commands/program_commands.h"
#include "commands/robot_link.h"
#include "commands/servo_log_commands.h"
#include "fakes/editor_fixture.h"
#include "formats/edit_data.h"
#include "formats/pose_text.h"
#include "formats/program_writer.h"
#include "formats/records.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

namespace fs = std::filesystem;

// A message as the user reads it (UTF-8).
std::string TextOf(const ScriptedUi::Shown& shown) {
  std::vector<std::string> args;
  for (const std::string& arg : shown.args) args.push_back(arg);
  return FormatMessage(shown.id, args);
}

bool IsGuardMessage(int id) { return id >= kMsgPoseServoOutOfRange && id <= kMsgFixServoLogValue; }

// One value a pose may or may not hold: a servo value, or both times.
struct Row {
  const char* what;
  int servo;  // index; -1 for a row of times
  int value;
  std::int32_t travel;
  std::int32_t hold;
  const char* named;  // how the message names the value; nullptr when it fits
};

const Row kRows[] = {
    {"servo 32767", 0, 32767, 60, 60, "ID2の値32767は"},
    {"servo -32768", 19, -32768, 60, 60, "ID21の値-32768は"},
    {"servo 1501", 5, 1501, 60, 60, "ID7の値1501は"},
    {"servo -1501", 6, -1501, 60, 60, "ID8の値-1501は"},
    {"servo 1500", 5, 1500, 60, 60, nullptr},
    {"servo -1500", 6, -1500, 60, 60, nullptr},
    {"travel -5", -1, 0, -5, 60, "サーボ移動時間-5は"},
    {"hold -7", -1, 0, 60, -7, "ポーズ保持時間-7は"},
    {"times 0", -1, 0, 0, 0, nullptr},
};

// The servos of a row: k at 10 * k, the row's servo at its value.
std::array<std::int16_t, kServoCount> ServosOf(const Row& row) {
  std::array<std::int16_t, kServoCount> servos{};
  for (int k = 0; k < kServoCount; ++k)
    servos[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(10 * k);
  if (row.servo >= 0)
    servos[static_cast<std::size_t>(row.servo)] = static_cast<std::int16_t>(row.value);
  return servos;
}

Pose PoseOf(const Row& row) {
  Pose pose;
  pose.servo = ServosOf(row);
  pose.travelTime = row.travel;
  pose.holdTime = row.hold;
  pose.flags = kBrightnessLimit;
  pose.label = SystemText("ポーズ1");
  return pose;
}

// Whether `pose` holds what the row gave it.
bool Holds(const Pose& pose, const Row& row, bool holdKept) {
  return pose.servo == ServosOf(row) && pose.travelTime == row.travel &&
         (!holdKept || pose.holdTime == row.hold);
}

class PoseGuardTest : public EditorFixture {
 protected:
  void SetUp() override { fs::create_directories(folder.Path("card/ADDON")); }

  // The window on a card folder, with `poses` poses; `ini` added to the
  // settings.
  void Begin(int poses, const std::string& ini = "") {
    WriteSettings("[REMOTE]\nFOLDER_DIRECTORY=" + folder.Path("card") + "/\n" + ini +
                  std::string(kNoFallQuestion));
    ui.shown.clear();
    ui.answers.clear();
    ui.fileAnswers.clear();
    if (poses > 0)
      StartWithPoses(poses);
    else
      Start();
    document->standardValues = StandardValues{};
  }

  std::string SystemPath(const std::string& name) const { return folder.Path(name); }

  // Every file under the card folder with its contents.
  std::map<std::string, std::string> Card() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path("card")))
      if (entry.is_regular_file())
        files[entry.path().string()] =
            folder.Read(fs::relative(entry.path(), folder.path()).string());
    return files;
  }
};

// A road into the motion: how it is taken, which values it carries, and how
// its messages name the pose.
struct RoadIn {
  const char* what;
  int posesBefore;
  bool timesFromSettings;  // a new pose of the settings: the row's times go there
  bool carriesHold;        // a program keeps no hold time
  int takenAt;             // where the pose lands when it fits
  const char* servoNamedBy;
  const char* timeNamedBy;
  std::function<void(const Row&)> run;
};

TEST_F(PoseGuardTest, EveryRoadIntoTheMotionKeepsOutWhatTheRobotMustNotGet) {
  const auto openFile = [this](const std::string& name, const std::string& bytes) {
    folder.Write(name, bytes);
    ui.answers.push_back(Button::kNo);  // to correcting the values: the file is refused
    OpenMotionFile(*document, editor, SystemPath(name));
  };
  const RoadIn roads[] = {
      {"paste", 1, false, true, 1, "2番目のポーズ[ポーズ2]の", "2番目のポーズ[ポーズ2]の",
       [this](const Row& row) {
         ui.SetText(ctl::kClipboard, EncodePoseText(PoseOf(row)));
         PastePose(*document, editor);
       }},
      {".KZI", 1, false, true, 0, "1番目のポーズ[ポーズ1]の", "1番目のポーズ[ポーズ1]の",
       [&](const Row& row) {
         Motion motion;
         motion.poses = {PoseOf(row)};
         openFile("row.KZI", EncodeEditData(motion));
       }},
      {"program", 1, false, false, 0, "1番目のポーズ[ポーズ1]の", "1番目のポーズ[ポーズ1]の",
       [&](const Row& row) {
         Motion motion;
         motion.poses = {PoseOf(row)};
         openFile("row.KM4", BuildProgramText(motion, {}).value_or(""));
       }},
      {"servo log", 0, true, true, 0, "サーボログ[", "1番目のポーズ[ポーズ1]の",
       [this](const Row& row) {
         folder.Write("card/ADDON/サーボ01.LOG", CaptureRecord(ServosOf(row)));
         ui.fileAnswers.push_back(FileDialogAnswer{SystemPath("card/ADDON/サーボ01.LOG"), false});
         ui.answers.push_back(Button::kNo);  // to correcting to the origin
         ImportServoLogs(*document, editor);
       }},
      {"capture", 0, true, true, 0, "1番目のポーズ[ポーズ1]の", "1番目のポーズ[ポーズ1]の",
       [this](const Row& row) {
         folder.Write("card/ADDON/CAPTURE.LOG", CaptureRecord(ServosOf(row)));
         ui.answers.push_back(Button::kYes);  // to adding a pose
         CapturePose(*document, editor, link);
       }},
  };
  for (const RoadIn& road : roads) {
    for (const Row& row : kRows) {
      if (!road.carriesHold && row.hold < 0) continue;
      SCOPED_TRACE(std::string(road.what) + ", " + row.what);
      std::string ini;
      if (road.timesFromSettings) {
        // The settings file holds no sign: a negative time is read from its
        // 32-bit wrap, as the file's reader takes it.
        const auto asRead = [](std::int32_t time) {
          return std::to_string(static_cast<std::uint32_t>(time));
        };
        ini = "[POSE]\nPOSE_TIME=" + asRead(row.travel) + "\nPOSE_WAIT=" + asRead(row.hold) + "\n";
      }
      Begin(road.posesBefore, ini);
      const std::vector<Pose> before = document->session.motion().poses;

      road.run(row);

      std::vector<std::string> guardTexts;
      for (const auto& shown : ui.shown)
        if (IsGuardMessage(shown.id)) guardTexts.push_back(TextOf(shown));
      if (!row.named) {
        EXPECT_THAT(guardTexts, ::testing::IsEmpty());
        ASSERT_GT(document->poseCount(), road.takenAt);
        EXPECT_TRUE(Holds(document->session.motion().poses[static_cast<std::size_t>(road.takenAt)],
                          row, road.carriesHold));
        continue;
      }
      ASSERT_FALSE(guardTexts.empty());
      const std::string naming = (row.servo >= 0 ? road.servoNamedBy : road.timeNamedBy);
      EXPECT_THAT(guardTexts.front(), ::testing::HasSubstr(naming));
      EXPECT_THAT(guardTexts.front(), ::testing::HasSubstr(row.named));
      EXPECT_EQ(document->session.motion().poses, before) << "nothing taken";
    }
  }
}

TEST_F(PoseGuardTest, YesCorrectsAFileMadeElsewhereIntoRangeAndLeavesItUnsaved) {
  Row rows[] = {kRows[0], kRows[3], kRows[6]};
  Motion motion;
  for (const Row& row : rows) motion.poses.push_back(PoseOf(row));
  motion.poses[1].label = SystemText("歩く");
  folder.Write("made.KZI", EncodeEditData(motion));
  Begin(1);
  ui.answers = {Button::kYes};

  ASSERT_TRUE(OpenMotionFile(*document, editor, SystemPath("made.KZI")));
  ASSERT_THAT(ui.shownIds(), ::testing::ElementsAre(kMsgFileValuesOutOfRange));
  const std::string asked = TextOf(ui.shown[0]);
  EXPECT_THAT(asked, ::testing::HasSubstr("ロボットに渡せない値が3個あります"));
  EXPECT_THAT(asked, ::testing::HasSubstr("1番目のポーズ[ポーズ1]のID2の値32767は"));
  EXPECT_THAT(asked, ::testing::HasSubstr("2番目のポーズ[歩く]のID8の値-1501は"));
  EXPECT_THAT(asked, ::testing::HasSubstr("3番目のポーズ[ポーズ1]のサーボ移動時間-5は"));
  const auto& poses = document->session.motion().poses;
  ASSERT_EQ(poses.size(), 3u);
  EXPECT_EQ(poses[0].servo[0], 1500);
  EXPECT_EQ(poses[1].servo[6], -1500);
  EXPECT_EQ(LabelOf(1), "歩く");
  EXPECT_EQ(poses[2].travelTime, 0);
  EXPECT_EQ(poses[2].servo, ServosOf(rows[2])) << "what fits stays as it was";
  EXPECT_TRUE(document->session.IsModified()) << "the motion is no longer what the file holds";

  // A long list is cut after five poses; the count tells the rest.
  motion.poses.assign(7, PoseOf(kRows[2]));
  folder.Write("many.KZI", EncodeEditData(motion));
  ui.shown.clear();
  ui.answers = {Button::kNo};
  EXPECT_FALSE(OpenMotionFile(*document, editor, SystemPath("many.KZI")));
  const std::string many = TextOf(ui.shown.at(0));
  EXPECT_THAT(many, ::testing::HasSubstr("値が7個あります"));
  EXPECT_THAT(many, ::testing::HasSubstr(
                        "5番目のポーズ[ポーズ1]のID7の値1501は、-1500～1500の範囲外です。\n..."));
  EXPECT_THAT(many, ::testing::Not(::testing::HasSubstr("6番目")));
  EXPECT_EQ(document->poseCount(), 3) << "No leaves the motion as it was";
}

TEST_F(PoseGuardTest, AProgramTheEditorWroteReadsBackUnchanged) {
  // The limits themselves, written against standard values that put the
  // program's words far from the poses' values.
  Begin(0);
  StandardValues standard{};
  for (int k = 0; k < kServoCount; ++k)
    standard[static_cast<std::size_t>(k)] = k % 2 == 0 ? 1500 : -1500;
  document->standardValues = standard;
  Motion motion;
  for (const int value : {1500, -1500}) {
    Pose pose = PoseOf(kRows[0]);
    pose.servo.fill(static_cast<std::int16_t>(value));
    pose.travelTime = 0;
    pose.holdTime = 0;
    pose.label = SystemText("ポーズ" + std::to_string(motion.poses.size() + 1));
    motion.poses.push_back(pose);
  }
  folder.Write("limits.KM4", BuildProgramText(motion, {.standardValues = standard}).value_or(""));
  ASSERT_TRUE(OpenMotionFile(*document, editor, SystemPath("limits.KM4")));
  EXPECT_THAT(ui.shown, ::testing::IsEmpty());
  ASSERT_EQ(document->poseCount(), 2);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(document->session.motion().poses[i].servo, motion.poses[i].servo);
    EXPECT_EQ(document->session.motion().poses[i].travelTime, 0);
  }
  EXPECT_FALSE(document->session.IsModified());
}

// A motion holding a value the robot must not get in its second pose, after
// a first pose that fits: nothing may go out, not even the first pose.
class PoseGuardOutTest : public PoseGuardTest {
 protected:
  void BeginWithFault(int model) {
    Begin(3);
    document->kazoModel = model;
    ArrangeMotion(*document).motion().poses[1].servo[4] = 1501;
    ArrangeMotion(*document).motion().poses[2].travelTime = -5;
    folder.Write("card/ADDON/SERVO.LOG", "the pose sent before");
    folder.Write("card/STARTUP.BIN", std::string(64, '\x11'));
  }
};

TEST_F(PoseGuardOutTest, EveryRoadOutIsRefusedBeforeAnythingIsWrittenOrSent) {
  const DirectExecuteEnvironment environment{
      folder.Path("tmp") + "/", [this](std::string_view) { return folder.Path("card") + "/"; }};
  const struct {
    const char* what;
    int model;
    std::function<bool()> run;
  } roads[] = {
      {"program text", 1,
       [this] {
         return WriteMotionProgramTo(*document, editor, SystemPath("card/OUT.KM4"), false);
       }},
      {"program text from the window", 1,
       [this] {
         ui.fileAnswers.push_back(FileDialogAnswer{SystemPath("card/OUT.KM4"), false});
         return WriteMotionProgram(*document, editor);
       }},
      {"binary image", 2,
       [this] { return WriteBinaryProgram(*document, editor, SystemPath("card/NEW.BIN"), 0); }},
      {"binary dispatch", 2,
       [this] {
         return WriteBinaryProgram(*document, editor, SystemPath("card/STARTUP.BIN"),
                                   kDispatchMode);
       }},
      {"remote send", 1,
       [this] {
         ui.SelectTab(ctl::kPoseTabs, 1);
         return RemoteSendCurrentPose(*document, editor, link);
       }},
      {"playback", 1,
       [this] {
         ui.SetChecked(ctl::kReplay, true);
         TogglePlayback(*document, editor, link);
         EXPECT_FALSE(ui.IsChecked(ctl::kReplay));
         return document->playing;
       }},
      {"direct execution of the motion", 2,
       [this, &environment] { return DirectExecuteMotion(*document, editor, link, environment); }},
      {"direct execution of a program", 1,
       [this] {
         Motion motion = document->session.motion();
         folder.Write("made.KM4", BuildProgramText(motion, {}).value_or(""));
         return DirectExecuteProgram(*document, editor, link, SystemPath("made.KM4"));
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    BeginWithFault(road.model);
    const auto cardBefore = Card();

    EXPECT_FALSE(road.run());
    ASSERT_THAT(ui.shownIds(), ::testing::ElementsAre(kMsgValuesNotSent));
    EXPECT_THAT(TextOf(ui.shown[0]), ::testing::HasSubstr("2番目のポーズ[ポーズ2]のID6の値1501は"));
    EXPECT_EQ(Card(), cardBefore) << "no file on the card written";
    EXPECT_THAT(ui.modalTemplates, ::testing::IsEmpty()) << "nothing asked first";
  }
}

TEST_F(PoseGuardOutTest, ASendNamesThePoseItRefusesAndSendsThoseThatFit) {
  BeginWithFault(1);
  EXPECT_FALSE(SendToRobot(*document, link, ui, 2));
  ASSERT_THAT(ui.shownIds(), ::testing::ElementsAre(kMsgValuesNotSent));
  EXPECT_THAT(TextOf(ui.shown[0]),
              ::testing::HasSubstr("3番目のポーズ[ポーズ3]のサーボ移動時間-5は"));
  EXPECT_EQ(folder.Read("card/ADDON/SERVO.LOG"), "the pose sent before");

  EXPECT_TRUE(SendToRobot(*document, link, ui, 0));
  EXPECT_EQ(folder.Read("card/ADDON/SERVO.LOG").size(), kPoseRecordSize);
}

}  // namespace
}  // namespace kz::testing
