// Writing the record files to the card drive, and clearing the pose file.
#include "link/send_to_robot.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "commands/robot_link.h"
#include "fakes/bounded_run.h"
#include "fakes/editor_fixture.h"
#include "formats/records.h"
#include "kzcard/card_server.h"
#include "link/pose_record_options.h"
#include "model/settings.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// A card drive in the temporary folder: card/ADDON, named in the settings.
class SendToRobotTest : public EditorFixture {
 protected:
  // Every test starts with card/ADDON, FOLDER_DIRECTORY naming card/, and two poses, so only pose
  // indexes 0 and 1 are valid.
  void SetUp() override {
    fs::create_directories(folder.Path("card/ADDON"));
    WriteSettings("[REMOTE]\nFOLDER_DIRECTORY=" + Card() + "\n");
    StartWithPoses(2);
  }
  // Ends in a separator, the form in which cardFolder and the setting are compared.
  std::string Card() const { return folder.Path("card") + "/"; }
  std::string Addon(const std::string& name) const { return folder.Read("card/ADDON/" + name); }
  // Reads a new Settings from the file rather than the document's, so it sees what reached the
  // disk.
  std::string FolderSetting() const {
    return Settings(SettingsPath()).ReadText("REMOTE", "FOLDER_DIRECTORY", "<missing>", 260);
  }
  // index is either a pose index or a command code such as kCommandExecute. The current sleeper is
  // passed on each call, so a test can swap it before sending.
  bool Send(int index) { return SendToRobot(*document, link, ui, index, sleeper); }

  std::vector<int> sleeps;
  // Captures this so the waits land in sleeps. Tests may replace it with their own lambda.
  SleepFunction sleeper = [this](int ms) { sleeps.push_back(ms); };
};

// A pose becomes the whole of SERVO.LOG and a command the whole of REMOTE.LOG, with no waits and
// no boxes.
TEST_F(SendToRobotTest, PosesAndCommandsLandInTheirFiles) {
  // Longer than a record, so a write that did not truncate would leave trailing 'x' bytes.
  folder.Write("card/ADDON/SERVO.LOG", std::string(300, 'x'));
  ASSERT_TRUE(Send(1));
  EXPECT_EQ(Addon("SERVO.LOG"),
            PoseRecord(document->session.motion().poses[1], PoseRecordOptionsOf(*document)))
      << "the whole file is the record";
  ASSERT_TRUE(Send(kCommandExecute));
  EXPECT_EQ(Addon("REMOTE.LOG"), std::string("\xFE\xFF\x88\x03", 4) + std::string(12, '\0'));
  EXPECT_THAT(sleeps, IsEmpty());
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_EQ(document->cardFolder, Card());

  // A card folder typed without its final separator names the same folder.
  document->cardFolder = folder.Path("card");
  // The folder without its final separator still reaches card/ADDON.
  ASSERT_TRUE(Send(0));
  EXPECT_EQ(Addon("SERVO.LOG"),
            PoseRecord(document->session.motion().poses[0], PoseRecordOptionsOf(*document)));
}

// Each broken card gives eight 100 ms waits, then one OK box. The folder is forgotten in memory
// and in the settings, and linkFailed is set.
TEST_F(SendToRobotTest, AnUnwritableCardIsTriedEightTimesThenForgotten) {
  // Refused even to root: ADDON is a file, or SERVO.LOG is a folder.
  const std::function<void()> breakCard[] = {
      [&] {
        fs::remove_all(folder.Path("card/ADDON"));
        folder.Write("card/ADDON", "not a folder");
      },
      [&] { fs::create_directory(folder.Path("card/ADDON/SERVO.LOG")); },
  };
  // Each case rebuilds the card and restores the folder and setting, because the previous failure
  // cleared both.
  for (const auto& breakIt : breakCard) {
    fs::remove_all(folder.Path("card"));
    fs::create_directories(folder.Path("card/ADDON"));
    breakIt();
    document->cardFolder = Card();
    document->settings().WriteText("REMOTE", "FOLDER_DIRECTORY", Card());
    sleeps.clear();
    ui.shown.clear();

    EXPECT_FALSE(Send(0));
    EXPECT_THAT(sleeps, ElementsAre(100, 100, 100, 100, 100, 100, 100, 100));
    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgRemoteFileWriteFailed));
    EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
    EXPECT_EQ(document->cardFolder, "");
    EXPECT_EQ(FolderSetting(), "") << "the next connection asks for the card again";
    EXPECT_TRUE(document->linkFailed);
  }
}

// While another descriptor holds an exclusive flock on SERVO.LOG, the send waits. The sleeper
// closes the holder during the third wait, so the test expects exactly three 100 ms waits before
// success.
TEST_F(SendToRobotTest, AFileHeldByAnotherProgramIsWrittenOnceItIsFree) {
  const std::string path = folder.Write("card/ADDON/SERVO.LOG", "held");
  const int holder = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  sleeper = [&](int ms) {
    sleeps.push_back(ms);
    if (sleeps.size() == 3) ::close(holder);  // the other program lets go
  };
  ASSERT_TRUE(Send(0));
  EXPECT_THAT(sleeps, ElementsAre(100, 100, 100));
  EXPECT_EQ(Addon("SERVO.LOG"),
            PoseRecord(document->session.motion().poses[0], PoseRecordOptionsOf(*document)));
  EXPECT_THAT(ui.shown, IsEmpty());
}

// Pose 2 (only 0 and 1 exist) and -1 fail quietly without writing. An empty cardFolder fails with
// the write-failed box and no waits.
TEST_F(SendToRobotTest, NothingToSendOrNowhereToSendIt) {
  EXPECT_FALSE(Send(2)) << "no such pose";
  EXPECT_FALSE(Send(-1));
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_EQ(Addon("SERVO.LOG"), "<missing>");
  EXPECT_EQ(document->cardFolder, Card());

  // No card folder: nothing is written where the editor happened to start.
  document->cardFolder.clear();
  EXPECT_FALSE(Send(0));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgRemoteFileWriteFailed));
  EXPECT_THAT(sleeps, IsEmpty());
}

// Clearing returns false and creates nothing when SERVO.LOG is missing. An existing file becomes
// 128 zero bytes. With no card folder, clearing fails quietly.
TEST_F(SendToRobotTest, ClearingOverwritesOnlyAnExistingPoseFile) {
  EXPECT_FALSE(ClearPoseFile(*document, link));
  EXPECT_EQ(Addon("SERVO.LOG"), "<missing>") << "a missing file is not created";

  folder.Write("card/ADDON/SERVO.LOG", std::string(128, '\x7F'));
  EXPECT_TRUE(ClearPoseFile(*document, link));
  EXPECT_EQ(Addon("SERVO.LOG"), std::string(128, '\0'));

  document->cardFolder.clear();
  EXPECT_FALSE(ClearPoseFile(*document, link));
  EXPECT_THAT(ui.shown, IsEmpty());
}

TEST_F(SendToRobotTest, ClearingWorksOnALongCardPath) {
  const std::string deep = "card/" + std::string(120, 'd') + "/";
  fs::create_directories(folder.Path(deep + "ADDON"));
  folder.Write(deep + "ADDON/SERVO.LOG", std::string(128, '\x7F'));
  document->cardFolder = folder.Path(deep);
  // The full path, the folder plus the 15 characters of "ADDON/SERVO.LOG", is longer than 128
  // characters, which is what this test is about.
  ASSERT_GT(document->cardFolder.size() + 15, 128u);
  EXPECT_TRUE(ClearPoseFile(*document, link));
  EXPECT_EQ(folder.Read(deep + "ADDON/SERVO.LOG"), std::string(128, '\0'));
}

// A symlink at SERVO.LOG makes the send fail at once with the not-regular box naming the path.
// Clearing then fails quietly, and the link and its target are left as they were.
TEST_F(SendToRobotTest, ALinkOnTheCardIsNeverWrittenThrough) {
  const std::string victim = folder.Write("victim.txt", "the user's file");
  fs::create_symlink(victim, folder.Path("card/ADDON/SERVO.LOG"));

  EXPECT_FALSE(Send(0));
  EXPECT_EQ(folder.Read("victim.txt"), "the user's file");
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgCardFileNotRegular));
  EXPECT_EQ(ui.shown[0].args, std::vector<std::string>{Card() + "ADDON/SERVO.LOG"});
  EXPECT_THAT(sleeps, IsEmpty()) << "waiting cannot help";
  EXPECT_EQ(document->cardFolder, Card()) << "the card folder itself is right";
  EXPECT_FALSE(ClearPoseFile(*document, link));
  EXPECT_EQ(ui.shown.size(), 1u) << "clearing stays quiet";
  EXPECT_EQ(folder.Read("victim.txt"), "the user's file");
  EXPECT_TRUE(fs::is_symlink(folder.Path("card/ADDON/SERVO.LOG")));
}

// A FIFO at REMOTE.LOG must make the send fail rather than hang, and must survive. The child run
// shows the call returns at all.
TEST_F(SendToRobotTest, AFifoOnTheCardNeitherBlocksNorIsReplaced) {
  ASSERT_EQ(::mkfifo(folder.Path("card/ADDON/REMOTE.LOG").c_str(), 0600), 0);
  // Opened for writing, a FIFO nobody reads would block for ever.
  ASSERT_EQ(RunInChild([&] { return Send(kCommandExecute); }), false);
  // Repeated in this process so the box it shows, and the FIFO afterwards, can be checked.
  EXPECT_FALSE(Send(kCommandExecute));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgCardFileNotRegular));
  EXPECT_TRUE(fs::is_fifo(folder.Path("card/ADDON/REMOTE.LOG")));
}

// With files limited to 100 bytes, the 128-byte previous record must stay whole, and ADDON must
// hold nothing but SERVO.LOG.
TEST_F(SendToRobotTest, AFailedWriteLeavesThePreviousRecordWhole) {
  const std::string previous(128, '\x5A');
  folder.Write("card/ADDON/SERVO.LOG", previous);
  // A card that fills up in the middle of the record: no file may grow
  // beyond 100 bytes.
  EXPECT_EQ(RunInChild([&] {
              // Without this, exceeding the size limit would raise SIGXFSZ and end the child
              // instead of making the write fail.
              std::signal(SIGXFSZ, SIG_IGN);
              const rlimit limit{100, 100};
              ::setrlimit(RLIMIT_FSIZE, &limit);
              return Send(0);
            }),
            false);
  EXPECT_EQ(Addon("SERVO.LOG"), previous);
  // Exactly one entry, so whatever file the send wrote into before failing has been removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path("card/ADDON")), {}), 1)
      << "no temporary file is left";
}

// A descriptor opened before the send still reads the old 128 bytes afterwards. The record
// therefore replaces the file as a new one and does not rewrite it in place.
TEST_F(SendToRobotTest, ARecordReplacesThePreviousFileAsAWhole) {
  const std::string previous(128, '\x5A');
  const std::string path = folder.Write("card/ADDON/SERVO.LOG", previous);
  // The robot in the middle of reading the last record.
  const int reader = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(Send(1));
  std::string seen(256, '\0');
  // pread returns -1 on error; the clamp to 0 keeps the size passed to resize valid.
  seen.resize(static_cast<std::size_t>(std::max<ssize_t>(::pread(reader, seen.data(), 256, 0), 0)));
  ::close(reader);
  EXPECT_EQ(seen, previous) << "never a mixture of two records";
  EXPECT_EQ(Addon("SERVO.LOG"),
            PoseRecord(document->session.motion().poses[1], PoseRecordOptionsOf(*document)));
}

// Over FlashAir, records are uploaded into card/ADDON, and clearing zeroes SERVO.LOG yet returns
// false. Once the server stops, clearing stays quiet and leaves linkFailed alone. Sending then
// shows one OK box, sets linkFailed, does not retry and keeps the folder.
TEST_F(SendToRobotTest, OverFlashAirTheRecordsAreUploaded) {
  card::CardServer server(folder.Path("card"));
  const int port = server.Start();
  ASSERT_NE(port, 0);
  document->useFlashAir = true;
  document->flashAirHost = "127.0.0.1:" + std::to_string(port);

  ASSERT_TRUE(Send(1));
  EXPECT_EQ(Addon("SERVO.LOG"),
            PoseRecord(document->session.motion().poses[1], PoseRecordOptionsOf(*document)));
  ASSERT_TRUE(Send(kCommandConnect));
  EXPECT_EQ(Addon("REMOTE.LOG"), CommandRecord(kCommandConnect));
  EXPECT_FALSE(ClearPoseFile(*document, link)) << "over Wi-Fi clearing never reports success";
  EXPECT_EQ(Addon("SERVO.LOG"), std::string(128, '\0'));
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_THAT(sleeps, IsEmpty());

  // The card goes away.
  server.Stop();
  EXPECT_FALSE(ClearPoseFile(*document, link));
  EXPECT_THAT(ui.shown, IsEmpty()) << "clearing asks the card quietly";
  EXPECT_FALSE(document->linkFailed);
  EXPECT_FALSE(Send(0));
  // One box: what failed, with the HTTP client's words in its details.
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgFlashAirFailed));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
  EXPECT_EQ(ui.shown[0].args, std::vector<std::string>{"接続できません"});
  EXPECT_FALSE(ui.shown[0].details.empty());
  EXPECT_TRUE(document->linkFailed);
  EXPECT_THAT(sleeps, IsEmpty()) << "the Wi-Fi road does not retry";
  EXPECT_EQ(document->cardFolder, Card()) << "the card folder is kept";

  // Back again, the link works and says so.
  ASSERT_EQ(server.Start(port), port);
  EXPECT_TRUE(Send(0));
  EXPECT_FALSE(document->linkFailed);
}

}  // namespace
}  // namespace kz::testing
