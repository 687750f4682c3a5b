// Capture: reading the robot's CAPTURE.LOG and taking its servo values.
#include "link/capture.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "commands/capture_commands.h"
#include "fakes/editor_fixture.h"
#include "formats/records.h"
#include "kzcard/card_server.h"
#include "platform/card_io.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// The bytes follow i * 7 cut to a char, so a read taken from the wrong offset would not match the
// expected prefix.
TEST(CardIo, SectorReadGivesTheFirstSectorOfTheFile) {
  TempFolder folder;
  std::string bytes;
  for (int i = 0; i < 600; ++i) bytes += static_cast<char>(i * 7);
  for (const SectorRead mode : {SectorRead::kDirect, SectorRead::kDropCache}) {
    // Sizes 0, 128 and 600 give an empty file, one shorter than a sector and one longer. The
    // expected value is the prefix capped at 512 bytes, so the 600-byte file gives 512 bytes in
    // both read modes.
    for (const std::size_t size : {0u, 128u, 600u}) {
      const std::string path = folder.Write("CAPTURE.LOG", bytes.substr(0, size));
      EXPECT_EQ(ReadCardSector(path, mode), bytes.substr(0, std::min<std::size_t>(size, 512)))
          << size << " bytes, mode " << static_cast<int>(mode);
    }
  }
  // A file that does not exist gives a result that tests false. The empty file above instead
  // compares equal to an empty string.
  EXPECT_FALSE(ReadCardSector(folder.Path("missing.LOG")));
}

// FOLDER_DIRECTORY points at the temporary card/ folder, so each CapturePose and
// AppendCapturedPose call reads card/ADDON/CAPTURE.LOG from it. WriteCapture lays down one record
// there, and StartWithoutWindow builds a document that has no editor bound.
class CaptureTest : public EditorFixture {
 protected:
  void SetUp() override {
    fs::create_directories(folder.Path("card/ADDON"));
    WriteSettings("[REMOTE]\nFOLDER_DIRECTORY=" + folder.Path("card/") + "\n");
  }
  // A capture with servo k at 1000 + k, servo 0 at `first`.
  void WriteCapture(std::uint16_t state = kCaptureTaken, std::int16_t first = 1000) {
    // Servo k gets 1000 + k, so every field can be checked against its index: servo 19 reads 1019.
    // Servo 0 is then overwritten with `first` to probe the range limits.
    std::array<std::int16_t, kServoCount> servos{};
    for (int k = 0; k < kServoCount; ++k)
      servos[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(1000 + k);
    servos[0] = first;
    folder.Write("card/ADDON/CAPTURE.LOG", CaptureRecord(servos, state));
  }
  // Reads the number shown in servo field k of the scripted UI, which is what the editor displays.
  int Field(int k) const { return ui.ReadNumber(ctl::ServoField(k)); }

  // A document without a window: `count` poses, servo k of pose i at
  // 100 * i + k, travel time 40, the last one synchronised.
  void StartWithoutWindow(int count) {
    // The document is built from the settings file alone, the way AppendCapturedPose receives it.
    document = std::make_unique<MotionDocument>(SettingsPath());
    LoadEditorSettings(*document);
    for (int i = 0; i < count; ++i) {
      // Each pose starts from the document's defaults and then gets servo k of pose i at 100 * i +
      // k. Pose 1, servo 1 is therefore 101, the value later used to see that the last pose was
      // kept.
      Pose pose = NewPose(*document);
      for (int k = 0; k < kServoCount; ++k) pose.servo[k] = static_cast<std::int16_t>(100 * i + k);
      pose.travelTime = 40;
      pose.label = SystemText("ポーズ" + std::to_string(i + 1));
      ArrangeMotion(*document).motion().poses.push_back(pose);
    }
    if (count > 0) {
      // Only the last pose carries the synchronised flag and start time 9. A copy of it can then
      // be checked for dropping both.
      ArrangeMotion(*document).motion().poses.back().flags |= kStartSynchronised;
      ArrangeMotion(*document).motion().poses.back().startTime = 9;
    }
  }
};

TEST_F(CaptureTest, ServoValuesGoIntoTheEditorOnceTheRobotHasCaptured) {
  const struct {
    std::uint16_t state;  // byte 0, byte 1 << 8
    bool taken;
  } cases[] = {{0x0000, false}, {0x0001, false}, {0x0100, true}, {0x0002, true}};
  for (const auto& c : cases) {
    StartWithPoses(2);  // the first pose shown: no question
    ui.shown.clear();
    WriteCapture(c.state);
    // CapturePose returns whether the values reached the editor. On a refusal the field stays 0
    // and the motion stays unmodified.
    EXPECT_EQ(CapturePose(*document, editor, link), c.taken) << c.state;
    if (c.taken) {
      EXPECT_THAT(ui.shown, IsEmpty());
      EXPECT_EQ(Field(0), 1000);
      EXPECT_EQ(Field(19), 1019);
      EXPECT_EQ(document->session.motion().poses[0].servo[0], 1000) << "the pose takes them";
      EXPECT_TRUE(document->session.IsModified());
    } else {
      EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgNothingCaptured)) << c.state;
      EXPECT_EQ(Field(0), 0);
      EXPECT_FALSE(document->session.IsModified());
    }
  }
}

TEST_F(CaptureTest, ValuesOutOfRangeLeaveTheirFieldAndANewFirstPoseTakesTheRest) {
  StartWithPoses(2);
  // 1500 and -1500 are accepted; 1501 and -1501 are not. A refused value leaves the 7 just written
  // into servo field 0 and raises one message, while servo 1 still takes 1001.
  for (const std::int16_t value : {1500, -1500, 1501, -1501}) {
    ui.WriteNumber(ctl::ServoField(0), 7);
    ui.shown.clear();
    WriteCapture(kCaptureTaken, value);
    ASSERT_TRUE(CapturePose(*document, editor, link));
    const bool fits = value == 1500 || value == -1500;
    EXPECT_EQ(Field(0), fits ? value : 7) << value;
    EXPECT_EQ(Field(1), 1001);
    EXPECT_EQ(ui.shownIds(), fits ? std::vector<int>{} : std::vector<int>{kMsgCapturedServosKept});
  }

  // With no poses, the capture goes into a pose created only after a yes. That pose has travel
  // time 60, the brightness-limit flag and the default eye colour.
  Start();  // an empty motion
  WriteCapture(kCaptureTaken, -1500);
  ui.shown.clear();
  ui.answers = {Button::kYes};
  ASSERT_TRUE(CapturePose(*document, editor, link));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgAddCapturedPose));
  ASSERT_EQ(document->poseCount(), 1);
  const Pose& pose = document->session.motion().poses[0];
  EXPECT_EQ(pose.servo[0], -1500);
  EXPECT_EQ(pose.servo[19], 1019);
  EXPECT_EQ(pose.travelTime, 60);
  EXPECT_EQ(pose.flags, kBrightnessLimit);
  EXPECT_EQ(pose.leftEye, document->defaultLedColor);
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ1"));
  EXPECT_EQ(document->session.currentPose(), 0);
  EXPECT_EQ(Field(19), 1019) << "shown";
  EXPECT_TRUE(ui.IsEnabled(ctl::kAddPose));
  EXPECT_TRUE(document->session.IsModified());
}

TEST_F(CaptureTest, AnEmptyMotionAsksBeforeCreatingAPose) {
  Start();
  WriteCapture();
  ui.answers = {Button::kNo};
  EXPECT_FALSE(CapturePose(*document, editor, link));
  EXPECT_EQ(document->poseCount(), 0);
  EXPECT_FALSE(document->session.IsModified());
}

TEST_F(CaptureTest, TheLastPoseShownAsksWhetherToAddOrReplace) {
  for (const Button answer : {Button::kYes, Button::kNo}) {
    StartWithPoses(2);
    // Selecting the last tab and committing makes pose index 1 current, which is the case that
    // asks the add-or-replace question.
    ui.SelectTab(ctl::kPoseTabs, 1);
    ASSERT_TRUE(CommitEditor(*document, editor));
    ui.shown.clear();
    WriteCapture();
    ui.answers = {answer};
    ASSERT_TRUE(CapturePose(*document, editor, link));
    EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgAddCapturedPoseOrReplace));
    EXPECT_EQ(ui.shown[0].kind, BoxKind::kYesNoQuestion);
    if (answer == Button::kYes) {
      EXPECT_THAT(Tabs(), ElementsAre("ポーズ1", "ポーズ2", "ポーズ3"));
      EXPECT_EQ(document->session.currentPose(), 2);
    } else {
      EXPECT_EQ(document->poseCount(), 2);
      EXPECT_EQ(document->session.currentPose(), 1);
    }
    EXPECT_EQ(Field(0), 1000) << "in the editor of the pose now shown";
    // The captured values stay in the editor fields until CommitEditor writes them into the
    // current pose. Yes leaves pose index 1 at its original 100; No overwrites it with 1000.
    ASSERT_TRUE(CommitEditor(*document, editor));
    EXPECT_EQ(document->current().servo[0], 1000);
    EXPECT_EQ(document->session.motion().poses[1].servo[0], answer == Button::kYes ? 100 : 1000);
  }
}

TEST_F(CaptureTest, AFileThatIsNotOneRecordIsNotRead) {
  StartWithPoses(1);
  // The sizes are just below and just above 128, plus empty and 600 bytes. None is one whole
  // record, and each gives exactly one read-failure box.
  const std::string cases[] = {"", std::string(127, '\2'), std::string(129, '\2'),
                               std::string(600, '\2')};
  for (const std::string& contents : cases) {
    folder.Write("card/ADDON/CAPTURE.LOG", contents);
    ui.shown.clear();
    EXPECT_FALSE(CapturePose(*document, editor, link)) << contents.size();
    EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgCaptureReadFailed)) << contents.size();
  }
  fs::remove(folder.Path("card/ADDON/CAPTURE.LOG"));
  // A folder in place of the log is also reported as a read failure, and the field and the motion
  // are left untouched.
  fs::create_directory(folder.Path("card/ADDON/CAPTURE.LOG"));
  ui.shown.clear();
  EXPECT_FALSE(CapturePose(*document, editor, link));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgCaptureReadFailed));
  EXPECT_EQ(Field(0), 0);
  EXPECT_FALSE(document->session.IsModified());
}

TEST_F(CaptureTest, OverFlashAirTheRecordIsDownloaded) {
  // Serves the same card folder over HTTP on a local port, so the record is fetched over the
  // network instead of from the drive.
  card::CardServer server(folder.Path("card"));
  const int port = server.Start();
  ASSERT_NE(port, 0);
  StartWithPoses(2);  // the first pose shown: no question
  document->useFlashAir = true;
  document->flashAirHost = "127.0.0.1:" + std::to_string(port);

  WriteCapture();
  ASSERT_TRUE(CapturePose(*document, editor, link));
  EXPECT_EQ(Field(0), 1000);
  EXPECT_THAT(ui.shown, IsEmpty());

  // A file that is not one whole record, or none at all, is reported like
  // one on the card drive.
  folder.Write("card/ADDON/CAPTURE.LOG", std::string(100, '\2'));
  EXPECT_FALSE(CapturePose(*document, editor, link));
  folder.Write("card/ADDON/CAPTURE.LOG", std::string(129, '\2'));  // not cut to look right
  EXPECT_FALSE(CapturePose(*document, editor, link));
  fs::remove(folder.Path("card/ADDON/CAPTURE.LOG"));
  EXPECT_FALSE(CapturePose(*document, editor, link));
  EXPECT_THAT(ui.shownIds(),
              ElementsAre(kMsgCaptureReadFailed, kMsgCaptureReadFailed, kMsgCaptureReadFailed));
  EXPECT_EQ(Field(0), 1000) << "the field keeps the capture taken before";

  // The transport's own message is enough when the card does not answer.
  ui.shown.clear();
  // After the server stops, the failure is the transport's own message rather than the
  // read-failure one.
  server.Stop();
  EXPECT_FALSE(CapturePose(*document, editor, link));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgFlashAirFailed));
}

TEST_F(CaptureTest, WithoutAWindowTheCaptureBecomesANewLastPose) {
  // After existing poses: a copy of the last one with the values that fit.
  StartWithoutWindow(2);
  // 1501 is out of range, so servo 0 keeps the copied 100 while the other servos take 1000 + k.
  WriteCapture(kCaptureTaken, 1501);
  ASSERT_TRUE(AppendCapturedPose(*document, link, ui));
  ASSERT_EQ(document->poseCount(), 3);
  EXPECT_EQ(document->session.currentPose(), 2);
  const Pose& added = document->session.motion().poses[2];
  EXPECT_EQ(LabelOf(2), "ポーズ3");
  EXPECT_EQ(added.servo[0], 100) << "1501 does not fit: the copied value stays";
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgCapturedServosKept));
  EXPECT_EQ(added.servo[1], 1001);
  EXPECT_EQ(added.servo[19], 1019);
  EXPECT_EQ(added.travelTime, 40);
  // The copy drops the synchronised flag and the start time that the last pose carried.
  EXPECT_EQ(added.flags & kStartSynchronised, 0u);
  EXPECT_EQ(added.startTime, 0);
  EXPECT_EQ(document->session.motion().poses[1].servo[1], 101) << "the last pose is kept";
  EXPECT_TRUE(document->session.IsModified());

  // An empty motion: a new pose with the values as measured.
  StartWithoutWindow(0);
  ui.shown.clear();
  WriteCapture(kCaptureTaken, -1500);
  ASSERT_TRUE(AppendCapturedPose(*document, link, ui));
  ASSERT_EQ(document->poseCount(), 1);
  EXPECT_EQ(document->session.currentPose(), 0);
  const Pose& first = document->session.motion().poses[0];
  EXPECT_EQ(LabelOf(0), "ポーズ1");
  EXPECT_EQ(first.servo[0], -1500);
  EXPECT_EQ(first.servo[19], 1019);
  EXPECT_EQ(first.travelTime, 60);
  EXPECT_EQ(first.flags, kBrightnessLimit);
  EXPECT_THAT(ui.shown, IsEmpty());
}

TEST_F(CaptureTest, WithoutAWindowARefusedCaptureLeavesTheMotionAsItWas) {
  const struct {
    const char* what;
    std::string settings;  // after the card folder
    int poses;
    std::uint16_t state;
    int travelTime;  // of the poses there are
    std::vector<int> shown;
  } cases[] = {
      {"nothing captured", "", 2, 1, 40, {kMsgNothingCaptured}},
      {"the motion is full", "[POSE]\nMAX_POSE=2\n", 2, kCaptureTaken, 40, {kMsgPoseListFull}},
      {"no room for a first pose",
       "[POSE]\nMAX_POSE=0\n",
       0,
       kCaptureTaken,
       40,
       {kMsgPoseListFull}},
      {"the copy's travel time", "", 2, kCaptureTaken, 19, {kMsgTravelTimeTooShort}},
      {"the default travel time",
       "[POSE]\nPOSE_TIME=19\n",
       0,
       kCaptureTaken,
       40,
       {kMsgTravelTimeTooShort}},
  };
  // Each case rewrites the settings after the card-folder line and restarts, so its MAX_POSE or
  // POSE_TIME applies only to that case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings("[REMOTE]\nFOLDER_DIRECTORY=" + folder.Path("card/") + "\n" + c.settings);
    StartWithoutWindow(c.poses);
    {
      ArrangeMotion arrange(*document);
      // The scope ends the arrangement before the poses are copied into `before`.
      for (Pose& pose : arrange.motion().poses) pose.travelTime = c.travelTime;
    }
    const auto before = document->session.motion().poses;
    ui.shown.clear();
    WriteCapture(c.state);
    EXPECT_FALSE(AppendCapturedPose(*document, link, ui));
    EXPECT_THAT(ui.shownIds(), ::testing::ElementsAreArray(c.shown));
    EXPECT_EQ(document->poseCount(), c.poses);
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(document->session.motion().poses[i].servo, before[i].servo) << i;
    EXPECT_FALSE(document->session.IsModified());
  }

  // Without the speed check a short travel time is taken.
  WriteSettings("[REMOTE]\nFOLDER_DIRECTORY=" + folder.Path("card/") +
                "\n[POSE]\nSPEED_CHECK=0\nPOSE_TIME=1\n");
  // With SPEED_CHECK=0, a POSE_TIME of 1 is taken as the new pose's travel time. That is below the
  // 19 that the cases above refuse.
  StartWithoutWindow(0);
  WriteCapture();
  EXPECT_TRUE(AppendCapturedPose(*document, link, ui));
  EXPECT_EQ(document->session.motion().poses[0].travelTime, 1);
}

}  // namespace
}  // namespace kz::testing
