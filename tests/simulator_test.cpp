// The simulator: starting the real KZSimulator, exchanging records with it
// through the temporary folder, and closing it.
#include "link/simulator.h"

#include <gmock/gmock.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "commands/capture_commands.h"
#include "commands/robot_link.h"
#include "commands/simulator_commands.h"
#include "fakes/editor_fixture.h"
#include "fakes/scoped_env.h"
#include "formats/records.h"
#include "kzcard/card_server.h"
#include "link/capture.h"
#include "link/pose_record_options.h"
#include "link/send_to_robot.h"
#include "model/settings.h"
#include "platform/simulator_channel.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

const std::string kSimulatorFolder = fs::path(KZ_SIMULATOR_PATH).parent_path().string();

// Each test has its own temporary folder, so simulators never share sockets
// or record files.
class SimulatorTest : public EditorFixture {
 protected:
  void SetUp() override {
    fs::create_directories(folder.Path("tmp"));
    tmpdir_.emplace("TMPDIR", folder.Path("tmp"));
  }
  void TearDown() override {
    // A test that failed half-way leaves no simulator behind.
    if (link.simulator.process && ProcessState(*link.simulator.process).value_or('Z') != 'Z')
      ::kill(*link.simulator.process, SIGKILL);
    tmpdir_.reset();
  }

  void Toggle(bool on) {
    ui.SetChecked(ctl::kSimulator, on);
    ToggleSimulator(*document, editor, link);
  }
  std::string FolderSetting() const {
    return Settings(SettingsPath()).ReadText("SIMULATOR", "FOLDER_PATH", "<missing>", 260);
  }
  // The simulator's state controls: 14, 1061, 15 on; 16, 1063 off.
  void ExpectSimulatorControls(bool on) {
    for (const int id : {ctl::kRemoteSend, ctl::kReplay, ctl::kCapture})
      EXPECT_EQ(ui.IsEnabled(id), on) << id;
    for (const int id : {ctl::kDirectExecute, ctl::kRemoteConnection})
      EXPECT_EQ(ui.IsEnabled(id), !on) << id;
  }
  // The state letter /proc shows for the process ('Z' while it is a defunct
  // child nobody has reaped); nullopt once it is gone.
  static std::optional<char> ProcessState(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return std::nullopt;
    return line.at(line.rfind(')') + 2);
  }
  // Waits, with a generous bound, for the process to end; true once it has
  // ended and the editor has reaped it. The test never waits for it itself.
  static bool EndsAndIsReaped(int pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ProcessState(pid) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !ProcessState(pid);
  }

 private:
  std::optional<ScopedEnv> tmpdir_;
};

TEST_F(SimulatorTest, SendAndCaptureGoThroughTheRunningSimulator) {
  WriteSettings("[SIMULATOR]\nFOLDER_PATH=" + kSimulatorFolder + "\n[REMOTE]\nWAIT_CAPTURE=300\n");
  StartWithPoses(2);

  Toggle(true);
  ASSERT_TRUE(link.simulator.process);
  ASSERT_TRUE(link.simulator.found) << "the socket is found";
  EXPECT_TRUE(ui.IsChecked(ctl::kSimulator));
  EXPECT_EQ(link.simulator.exchangeFolder, folder.Path("tmp") + "/");
  EXPECT_EQ(FolderSetting(), kSimulatorFolder);
  EXPECT_THAT(ui.fileRequests, IsEmpty());
  ExpectSimulatorControls(true);

  ASSERT_TRUE(SendToRobot(*document, link, ui, 1));
  EXPECT_EQ(folder.Read("tmp/SERVO.LOG"),
            PoseRecord(document->session.motion().poses[1], PoseRecordOptionsOf(*document)));

  // Pose 1 is held by the simulator while pose 0 is shown.
  ASSERT_TRUE(CapturePose(*document, editor, link));
  for (int k = 0; k < kServoCount; ++k) EXPECT_EQ(ui.ReadNumber(ctl::ServoField(k)), 100 + k) << k;
  EXPECT_THAT(ui.shown, IsEmpty());

  const int first = *link.simulator.process;
  Toggle(false);
  EXPECT_FALSE(link.simulator.found);
  ExpectSimulatorControls(false);
  EXPECT_TRUE(EndsAndIsReaped(first));
  EXPECT_FALSE(fs::exists(SimulatorSocketPath(first))) << "the simulator removes its socket";

  // On again: a new process, found anew, the same exchange folder.
  Toggle(true);
  ASSERT_TRUE(link.simulator.found);
  EXPECT_NE(*link.simulator.process, first);
  EXPECT_EQ(link.simulator.exchangeFolder, folder.Path("tmp") + "/");
  Toggle(false);
  EXPECT_TRUE(EndsAndIsReaped(*link.simulator.process));
}

TEST_F(SimulatorTest, WithFlashAirConfiguredSendsStillGoToTheSimulator) {
  // No FOLDER_PATH: the simulator is taken from beside the settings file.
  fs::create_symlink(KZ_SIMULATOR_PATH, folder.Path("KZSimulator"));
  std::vector<std::string> requests;
  card::CardServer server(folder.Path("card"), [&](const card::CardRequest& request) {
    requests.push_back(request.target);
  });
  fs::create_directories(folder.Path("card"));
  const int port = server.Start();
  ASSERT_NE(port, 0);
  WriteSettings("");
  StartWithPoses(1);
  document->useFlashAir = true;
  document->flashAirHost = "127.0.0.1:" + std::to_string(port);

  Toggle(true);
  ASSERT_TRUE(link.simulator.found);
  EXPECT_THAT(ui.fileRequests, IsEmpty());
  EXPECT_EQ(FolderSetting(), folder.path()) << "written without a final separator";

  ASSERT_TRUE(SendToRobot(*document, link, ui, 0));
  EXPECT_EQ(folder.Read("tmp/SERVO.LOG"),
            PoseRecord(document->session.motion().poses[0], PoseRecordOptionsOf(*document)));
  server.Stop();
  EXPECT_THAT(requests, IsEmpty());
  EXPECT_FALSE(fs::exists(folder.Path("card/ADDON/SERVO.LOG")));

  const int pid = *link.simulator.process;
  Toggle(false);
  EXPECT_TRUE(EndsAndIsReaped(pid));
}

TEST_F(SimulatorTest, ASimulatorThatEndsByItselfIsReapedToo) {
  WriteSettings("[SIMULATOR]\nFOLDER_PATH=" + kSimulatorFolder + "\n");
  StartWithPoses(1);
  Toggle(true);
  ASSERT_TRUE(link.simulator.found);
  // The user closes the simulator; the box stays ticked.
  ASSERT_EQ(::kill(*link.simulator.process, SIGTERM), 0);
  EXPECT_TRUE(EndsAndIsReaped(*link.simulator.process));
  EXPECT_TRUE(ui.IsChecked(ctl::kSimulator));
}

TEST_F(SimulatorTest, StartsFromAFolderWithAJapaneseName) {
  // Settings an earlier editor wrote in Shift_JIS name the folder as the
  // file system does, in UTF-8.
  const std::string japanese = "シミュレーター";
  fs::create_directories(folder.Path(japanese));
  fs::create_symlink(KZ_SIMULATOR_PATH, folder.Path(japanese + "/KZSimulator"));
  const std::string setting = *Utf8ToCp932(folder.Path(japanese));
  WriteSettings("[SIMULATOR]\nFOLDER_PATH=" + setting + "\n");
  StartWithPoses(1);
  Toggle(true);
  EXPECT_THAT(ui.shown, IsEmpty());
  ASSERT_TRUE(link.simulator.found);
  EXPECT_EQ(FolderSetting(), folder.Path(japanese));
  Toggle(false);
  EXPECT_TRUE(EndsAndIsReaped(*link.simulator.process));
}

TEST_F(SimulatorTest, TheDialogOpensOnTheSettingsFilesFolder) {
  // Settings named from the current folder, as `--settings KZMotion.ini`
  // does, and a FOLDER_PATH that names no folder.
  const std::string here = fs::canonical(folder.path()).string();
  fs::create_directories(folder.Path("conf"));
  struct Case {
    std::string file;          // in the test's folder
    std::string settingsPath;  // as the editor is given it
    std::string settings;
    std::string initialName;
  };
  const Case cases[] = {
      {"KZMotion.ini", "KZMotion.ini", "", here + "//KZSimulator"},
      {"conf/KZMotion.ini", "conf/KZMotion.ini", "", here + "/conf//KZSimulator"},
      {"KZMotion.ini", here + "/KZMotion.ini", "[SIMULATOR]\nFOLDER_PATH=\n",
       here + "//KZSimulator"},
  };
  struct CurrentFolder {
    explicit CurrentFolder(const fs::path& now) : before(fs::current_path()) {
      fs::current_path(now);
    }
    ~CurrentFolder() { fs::current_path(before); }
    fs::path before;
  } inFolder(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settingsPath);
    folder.Write(c.file, c.settings);
    document = std::make_unique<MotionDocument>(c.settingsPath);
    InitEditor(*document, editor);
    ui.fileRequests.clear();
    ui.fileAnswers.push_back(std::nullopt);
    Toggle(true);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].initialName, c.initialName);
    EXPECT_FALSE(ui.IsChecked(ctl::kSimulator));
  }
}

TEST_F(SimulatorTest, AMissingExecutableWithTheDialogCancelledClearsTheBox) {
  WriteSettings("[SIMULATOR]\nFOLDER_PATH=" + folder.Path("nowhere") + "\n");
  StartWithPoses(1);
  ui.fileAnswers.push_back(std::nullopt);

  Toggle(true);
  EXPECT_FALSE(ui.IsChecked(ctl::kSimulator));
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].initialName, folder.Path("nowhere") + "/KZSimulator");
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_FALSE(link.simulator.process);
  EXPECT_EQ(FolderSetting(), folder.Path("nowhere"));
  EXPECT_TRUE(link.simulator.exchangeFolder.empty());
}

TEST_F(SimulatorTest, AFileThatCannotRunShowsTheStartFailure) {
  WriteSettings("[SIMULATOR]\nFOLDER_PATH=" + folder.Path("nowhere") + "\n");
  StartWithPoses(1);
  const std::string text = folder.Write("text.txt", "not a program\n");
  const std::string garbage = folder.Write("garbage", std::string("\x01\x02\x03\x04", 4));
  fs::permissions(garbage, fs::perms::owner_exec, fs::perm_options::add);

  // A failed start leaves the controls as they were.
  const int kLinkControls[] = {ctl::kRemoteSend, ctl::kReplay, ctl::kCapture, ctl::kDirectExecute,
                               ctl::kRemoteConnection};
  std::map<int, bool> before;
  for (const int id : kLinkControls) before[id] = ui.IsEnabled(id);

  for (const std::string& path : {text, garbage, folder.Path("tmp")}) {
    ui.shown.clear();
    ui.fileAnswers.push_back(FileDialogAnswer{path, false});
    Toggle(true);
    EXPECT_FALSE(ui.IsChecked(ctl::kSimulator)) << path;
    EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSimulatorFailed)) << path;
    EXPECT_FALSE(link.simulator.process) << path;
    EXPECT_EQ(FolderSetting(), folder.Path("nowhere")) << "settings unchanged";
    for (const int id : kLinkControls) EXPECT_EQ(ui.IsEnabled(id), before[id]) << "control " << id;
  }
}

TEST(SimulatorChannel, PostingToNoSimulatorFailsWithoutBlocking) {
  // No socket under that process id: nothing to deliver, and no wait.
  EXPECT_FALSE(PostToSimulator(999999999, kSimDataWritten));
}

}  // namespace
}  // namespace kz::testing
