// The program commands through the scripted window: writing a program
// (its file dialog, the editor taken over, the settings it reads, what it
// refuses) and reading one back (the questions about its sounds, what is
// kept when the file is refused).
#include "commands/program_commands.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "commands/motion_file_commands.h"
#include "commands/standard_values.h"
#include "fakes/editor_fixture.h"
#include "fakes/program_text_pieces.h"
#include "fakes/scoped_env.h"
#include "formats/program_reader.h"
#include "formats/program_writer.h"
#include "model/ini_text.h"
#include "model/settings.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs UTF-8 text through SystemText so that expected dialog filters, option texts and labels
// compare in the same form the commands produce.
std::string Sjis(std::string_view utf8) { return SystemText(utf8); }

// Drives one write through the fixture's document, editor, scripted ui and temporary folder; the
// helpers set up a minimal motion, build the program text expected for it and queue the dialog
// answers a write consumes.
class ProgramWriterCommandTest : public EditorFixture {
 protected:
  // Poses as StartWithPoses makes them, no start or end processing, no hold
  // times, standard values 0; the settings as the test wrote them, or none,
  // without the fall question.
  void StartBare(int poses) {
    // Reads any settings a test wrote before calling, so they survive; only the fall-question key
    // is then overridden, and a missing file starts from empty text.
    const std::string ini =
        std::filesystem::exists(SettingsPath()) ? folder.Read("KZMotion.ini") : std::string();
    WriteSettings(
        SetIniValue(ini, setting::kAskBeforeFall.section, setting::kAskBeforeFall.key, "0"));
    // StartWithPoses rewrites the session, so the trimming below must come after it or it would be
    // lost.
    StartWithPoses(poses);
    ArrangeMotion arrange(*document);
    // Sounds, waits and hold times are cleared so the expected program holds nothing but the poses
    // themselves.
    arrange.motion().startSound.clear();
    arrange.motion().endSound.clear();
    arrange.motion().startWait = 0;
    arrange.motion().endWait = 0;
    for (Pose& pose : arrange.motion().poses) pose.holdTime = 0;
    // StandardValues{} value-initialises every entry to 0; having values present also keeps the
    // write from asking for a setup file, as the kNoStandardValues case relies on.
    document->standardValues = StandardValues{};
  }

  // The program of `motion` (the document's by default) against standard
  // values 0.
  std::string Program(const ProgramOptions& options = {}) {
    // Reads the document's motion at call time, so calling it after a write compares against the
    // motion as the editor was taken over, not as it was arranged.
    return Program(document->session.motion(), options);
  }
  static std::string Program(const Motion& motion, const ProgramOptions& options = {}) {
    const auto text = BuildProgramText(motion, options);
    // A build failure is recorded as a test failure, and the empty fallback then makes the
    // caller's comparison fail instead of dereferencing an empty result.
    EXPECT_TRUE(text);
    return text.value_or("");
  }

  const Pose& PoseAt(int i) const { return document->session.pose(i); }

  bool Write(const std::string& path, bool perPosture = false) {
    // The answer pairs the chosen path with the state of the dialog's per-posture option; answers
    // are consumed in the order they are queued.
    ui.fileAnswers.push_back(FileDialogAnswer{path, perPosture});
    ui.modalCommands.push_back(kIdOk);  // closes the dry run that follows a write
    return WriteMotionProgram(*document, editor);
  }
  std::string RememberedPath() const {
    return Settings(SettingsPath()).ReadText("POSE", "PATH", "<none>", 260);
  }
  // The files beside the settings file.
  std::set<std::string> Files() const {
    // The settings file is left out so that a refused write can be checked as leaving the folder
    // with no files at all.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename() != "KZMotion.ini") names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(ProgramWriterCommandTest, WritesTheProgramAndRemembersItsPath) {
  // HOME points into the test folder because a motion without a file is offered the home folder,
  // as checked further down.
  const ScopedEnv home("HOME", folder.path());
  StartBare(2);
  // A value typed into the window but not yet in the pose shows whether the command takes the
  // editor over before building the program.
  ui.SetText(ctl::ServoField(0), "-100");
  // Marked unsaved so the test can show that writing a program leaves the modified state as it
  // was.
  MarkUnsaved(*document);
  const std::string target = folder.Path("MOTION.KM4");
  ASSERT_TRUE(Write(target));

  ASSERT_EQ(ui.fileRequests.size(), 1u);
  const FileDialogRequest& request = ui.fileRequests[0];
  // open is false: the dialog is a save dialog, with an overwrite prompt.
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.defaultExtension, "KM4");
  EXPECT_EQ(request.filter, Sjis("ブログラム(KM4)|*.KM4||"));
  EXPECT_EQ(request.initialName, folder.path() + "/") << "a new motion starts at home";
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_EQ(request.optionText, Sjis("姿勢毎のモーションを出力する(判定判定を行う)"));
  EXPECT_FALSE(request.optionChecked);

  EXPECT_EQ(PoseAt(0).servo[0], -100) << "the editor was taken over first";
  // The file must equal, byte for byte, the text built from the motion as it stands after the
  // takeover.
  EXPECT_EQ(folder.Read("MOTION.KM4"), Program());
  // The value typed into servo field 0 reaches the written pose array.
  EXPECT_NE(folder.Read("MOTION.KM4").find("\t0x0000,0x0064,0xff9c,"), std::string::npos);
  EXPECT_EQ(RememberedPath(), target);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].id, kMsgProgramWritten);
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kInformation);
  EXPECT_TRUE(document->session.IsModified()) << "writing a program is not saving the motion";

  // A second write on the same document offers the path remembered by the first.
  ASSERT_TRUE(Write(target));
  EXPECT_EQ(ui.fileRequests[1].initialName, target);
}

TEST_F(ProgramWriterCommandTest, TheLastProgramOfTheModelsKindIsOfferedElseTheMotionsOwnName) {
  // A home folder with a non-ASCII name checks that the name offered to a new motion keeps it
  // intact.
  const ScopedEnv home("HOME", folder.Path("ホーム"));
  const struct {
    const char* what;
    int model;
    std::string ini;
    std::string motion;  // editDataPath
    std::string offered;
  } cases[] = {
      {"a saved motion", 1, "", folder.Path("walk.kzi"), folder.Path("walk.KM4")},
      {"a name with dots", 1, "", folder.Path("v1.2.KZI"), folder.Path("v1.2.KM4")},
      {"the default written out", 1, SystemText("[POSE]\nPATH=\\6\\545えへ９.KM4\n"),
       folder.Path("walk.KZI"), folder.Path("walk.KM4")},
      {"a new motion", 1, "", "", folder.Path("ホーム") + "/"},
      {"a chosen path", 1, "[POSE]\nPATH=/d/run.KM4\n", folder.Path("walk.KZI"), "/d/run.KM4"},
      {"an image chosen for model 2", 1, "[POSE]\nPATH=/d/STARTUP.BIN\n", folder.Path("walk.KZI"),
       folder.Path("walk.KM4")},
      {"model 2, a saved motion", 2, "", folder.Path("walk.kzi"), folder.Path("walk.BIN")},
      {"model 2, a new motion", 2, "", "", folder.Path("ホーム") + "/"},
      {"model 2, a program text chosen", 2, "[POSE]\nPATH=/d/run.KM4\n", folder.Path("walk.KZI"),
       folder.Path("walk.BIN")},
      {"model 2, an image chosen", 2, "[POSE]\nPATH=/d/startup.bin\n", folder.Path("walk.KZI"),
       "/d/startup.bin"},
  };
  // Reading the offered names: for model 1 a remembered .KM4 path is offered, and otherwise the
  // motion's file with only its last extension replaced, so v1.2.KZI becomes v1.2.KM4; model 2
  // does the same with .BIN, accepting startup.bin in lower case; a new motion gets the home
  // folder followed by a slash.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes its own settings and restarts, so no remembered path carries over into the
    // next case.
    WriteSettings(c.ini);
    StartBare(1);
    document->kazoModel = c.model;
    // The motion's file path is set directly, as a saved motion would have it.
    ArrangeMotion(*document).file() = c.motion;
    ui.fileRequests.clear();
    // A single empty answer cancels the dialog, so the write returns false, but the offered name
    // has already been recorded in the request.
    ui.fileAnswers = {std::nullopt};
    EXPECT_FALSE(WriteMotionProgram(*document, editor));
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].initialName, c.offered);
  }

  // Taking the offered name writes beside the motion, and nothing is named
  // with backslashes.
  WriteSettings("");
  StartBare(1);
  ArrangeMotion(*document).file() = folder.Path("walk.KZI");
  ui.fileRequests.clear();
  // Accepting the offered name, with the per-posture option left off.
  ui.fileAnswers = {FileDialogAnswer{folder.Path("walk.KM4"), false}};
  // OK closes the dry run that follows the write.
  ui.modalCommands = {kIdOk};
  ASSERT_TRUE(WriteMotionProgram(*document, editor));
  // Only the start of the file is checked, against the program's opening tag.
  EXPECT_EQ(folder.Read("walk.KM4").substr(0, 7), "<medit>");
  EXPECT_EQ(RememberedPath(), folder.Path("walk.KM4"));
  // No file in the folder, the settings file aside, has a backslash anywhere in its name.
  for (const std::string& name : Files()) EXPECT_EQ(name.find('\\'), std::string::npos) << name;
}

TEST_F(ProgramWriterCommandTest, ANameNoProgramCanCarryIsRefusedBeforeAFileIsAsked) {
  // A line break would split the name's statement across lines.
  for (const std::string& bad :
       std::vector<std::string>{"\"", "<", ">", "\r", "\n", std::string(1, '\0'), "\t"}) {
    // Each character is tried on its own, with a fresh document each time.
    SCOPED_TRACE(bad);
    StartBare(3);
    const std::string label = SystemText("ポーズ") + bad + "2";
    // The second pose is the one labelled, so the message reports its position as "2".
    ArrangeMotion(*document).pose(1).label = label;
    ui.fileRequests.clear();
    ui.shown.clear();
    // Refused before any dialog; Write still queues an answer and a modal command, which stay
    // unused.
    EXPECT_FALSE(Write(folder.Path("MOTION.KM4")));
    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgPoseLabelUnfit));
    EXPECT_THAT(ui.shown[0].args, ElementsAre("2", "ポーズ" + bad + "2"));
    // Shows the full text the user sees, with the position and the label put in its two places.
    EXPECT_EQ(FormatMessage(kMsgPoseLabelUnfit, {"2", std::string("ポーズ") + bad + "2"}),
              std::string("2番目のポーズの名前[ポーズ") + bad +
                  "2]に「\"」「<」「>」や改行などの制御文字が含まれているため、プログラムを書き出せ"
                  "ません。");

    // With the label made fit again, the same character is put into the end sound, which is
    // checked separately.
    ArrangeMotion(*document).pose(1).label = SystemText("ポーズ2");
    ArrangeMotion(*document).motion().endSound = std::string("voice\\") + bad + ".wav";
    ui.shown.clear();
    EXPECT_FALSE(Write(folder.Path("MOTION.KM4")));
    EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSoundNameUnfit));
    EXPECT_THAT(ui.shown[0].args, ElementsAre(document->session.motion().endSound));
    // Both refusals happen before the file dialog, so no request is ever made and no file is
    // written.
    EXPECT_THAT(ui.fileRequests, IsEmpty());
    EXPECT_EQ(folder.Read("MOTION.KM4"), "<missing>");
    // The answers queued by Write were never consumed; clearing them keeps the next round from
    // meeting a stale answer.
    ui.fileAnswers.clear();
  }
}

TEST_F(ProgramWriterCommandTest, TakesItsOptionsFromTheWindowAndTheSettings) {
  // Two program options come from the settings: the synchro register address and the wait time.
  WriteSettings("[POSE]\nSYNCHRO_REGISTOR=4096\nWAIT_SYNCHRO_TIME=7\n");
  StartBare(3);
  // A synchronised start gives the options something to write: the register write and the wait
  // show up only around such a pose.
  ArrangeMotion(*document).pose(1).flags |= kStartSynchronised;
  ArrangeMotion(*document).pose(1).startTime = 30;
  // The loop count and back-and-forth are read from the window, not from the motion.
  ui.SetText(ctl::kLoopCount, "3");
  ui.SetChecked(ctl::kBackAndForth, true);
  ASSERT_TRUE(Write(folder.Path("MOTION.KM4")));

  // The motion as the editor was taken into it, with the window's loop.
  Motion looped = document->session.motion();
  // The expected motion carries the window's loop, since the write takes it over.
  looped.loopCount = 3;
  looped.backAndForth = true;
  const std::string written = folder.Read("MOTION.KM4");
  EXPECT_EQ(written, Program(looped, {.synchroRegister = 4096, .waitSynchroTime = 7}));
  // 4096 from the settings appears as the hexadecimal address 0x1000.
  EXPECT_NE(written.find("<mem_w size=\"4\" adr=\"0x1000\"/>"), std::string::npos);
  // The wait time 7 is written as four digits.
  EXPECT_NE(written.find("<wait data=\"0007\"/>"), std::string::npos);
}

// A per-posture write is refused for a loop count above 1, and for the first pose labels of the
// second and third cases; the fourth label is accepted and written.
TEST_F(ProgramWriterCommandTest, PerPostureRefusalsTouchNoFile) {
  const struct {
    const char* loopCount;
    const char* firstLabel;
    int message;
  } cases[] = {
      {"2", "ポーズ1", kMsgLoopPerPosture},
      {"1", "立ち姿勢 ポーズ1", kMsgAlreadyPerPosture},
      {"1", "立ち", kMsgAlreadyPerPosture},
      {"1", "座り姿勢 ポーズ1", kMsgProgramWritten},
  };
  for (const auto& c : cases) {
    ui.shown.clear();
    StartBare(1);
    // The first pose's label decides the case; Sjis puts it in the form the commands compare
    // against.
    ArrangeMotion(*document).pose(0).label = Sjis(c.firstLabel);
    ui.SetText(ctl::kLoopCount, c.loopCount);
    // true checks the dialog's per-posture option.
    const bool written = Write(folder.Path("MOTION.KM4"), true);
    EXPECT_THAT(ui.shownIds(), ElementsAre(c.message)) << c.firstLabel;
    EXPECT_EQ(written, c.message == kMsgProgramWritten) << c.firstLabel;
    if (!written) {
      // A refused per-posture write leaves the folder with no files.
      EXPECT_EQ(Files(), std::set<std::string>{}) << c.firstLabel;
      EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
    }
  }
  // Cases run in order, so the file here is the one written by the accepted last case, and it
  // holds the per-posture text.
  EXPECT_NE(folder.Read("MOTION.KM4").find("KAZO POSE CHECK"), std::string::npos);
}

TEST_F(ProgramWriterCommandTest, SynchronisedPerPostureLeavesNoTraceOnDisk) {
  StartBare(2);
  // A synchronised pose is refused whenever per-posture output is chosen.
  ArrangeMotion(*document).pose(1).flags |= kStartSynchronised;
  // An existing file under the chosen name has to survive the refusal untouched.
  folder.Write("OLD.KM4", "previous program");
  for (const char* name : {"NEW.KM4", "OLD.KM4"}) {
    ui.shown.clear();
    EXPECT_FALSE(Write(folder.Path(name), true)) << name;
    EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSynchronisedPerPosture)) << name;
  }
  // Neither name leaves a new file behind, and no partial write of the old one is left either.
  EXPECT_EQ(Files(), std::set<std::string>{"OLD.KM4"});
  EXPECT_EQ(folder.Read("OLD.KM4"), "previous program");
  // A refused write does not remember its path.
  EXPECT_EQ(RememberedPath(), "<none>");
}

TEST_F(ProgramWriterCommandTest, AFileThatCannotBeWrittenIsReported) {
  StartBare(1);
  // The parent folder does not exist, so opening the file for writing fails after the dialog has
  // been answered.
  EXPECT_FALSE(Write(folder.Path("no such folder/MOTION.KM4")));
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgProgramWriteFailed));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
  // The path is remembered only after a successful write.
  EXPECT_EQ(RememberedPath(), "<none>");
}

TEST_F(ProgramWriterCommandTest, StopsSilentlyWhenTheStepsBeforeWritingGiveUp) {
  enum Step { kCancel, kShortTravelTime, kNoStandardValues };
  const struct {
    Step step;
    std::vector<int> shown;
  } cases[] = {
      {kCancel, {}},
      {kShortTravelTime, {kMsgTravelTimeTooShort}},
      {kNoStandardValues, {kMsgSetupNotLoaded}},  // its file dialog cancelled
  };
  for (const auto& c : cases) {
    ui.shown.clear();
    StartBare(1);
    // An empty answer cancels the file dialog itself.
    if (c.step == kCancel) ui.fileAnswers.push_back(std::nullopt);
    if (c.step != kCancel) ui.fileAnswers.push_back(FileDialogAnswer{folder.Path("M.KM4"), false});
    // A travel time of 10 is refused before writing, with its own message.
    if (c.step == kShortTravelTime) ui.SetText(ctl::kTravelTime, "10");
    if (c.step == kNoStandardValues) {
      // Without standard values the write asks for a setup file after the program file dialog; the
      // second empty answer cancels that one.
      document->standardValues.reset();
      ui.fileAnswers.push_back(std::nullopt);
    }
    // The step is streamed as its enum number to tell the failing case apart.
    EXPECT_FALSE(WriteMotionProgram(*document, editor)) << c.step;
    EXPECT_EQ(ui.shownIds(), c.shown) << c.step;
    // Every one of these paths stops before any file exists.
    EXPECT_EQ(Files(), std::set<std::string>{}) << c.step;
  }
}

TEST_F(ProgramWriterCommandTest, ModelTwoAsksForABinaryProgramAndANewNameGetsAnImage) {
  // The model comes from the settings here, rather than being set on the document as in the test
  // of offered names.
  WriteSettings("[GENERAL]\nKAZO_MODEL=2\n");
  StartBare(1);
  EXPECT_TRUE(Write(folder.Path("NEW.BIN")));
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].filter, Sjis("バイナリプログラム|*.BIN||"));
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, "BIN");
  // Model 2 offers no per-posture option.
  EXPECT_THAT(ui.fileRequests[0].optionText, IsEmpty());
  EXPECT_TRUE(ui.fileRequests[0].overwritePrompt);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgBinaryWritten)) << "no image to read first";
  EXPECT_EQ(Files(), (std::set<std::string>{"NEW.BIN"}));
}

// Reading a program through the scripted window.
class ProgramReaderCommandTest : public EditorFixture {
 protected:
  // Standard value k is 10 * k; the start sound setting is empty unless given.
  void StartReader(const std::string& startSound = "", const std::string& poseSettings = "") {
    // Extra pose settings are appended after LOOP_COUNT, so they fall inside the [POSE] section.
    WriteSettings("[SOUND]\nSTART_SOUND=" + startSound + "\n[POSE]\nLOOP_COUNT=4\n" + poseSettings);
    StartWithPoses(3);
    document->standardValues = TenTimesK();
  }

  // Entry k is 10 * k, so servo 3 has the standard value 30; readers subtract or add these, which
  // makes wrong offsets show.
  static StandardValues TenTimesK() {
    StandardValues values{};
    for (std::size_t k = 0; k < kServoCount; ++k) values[k] = static_cast<int>(10 * k);
    return values;
  }

  bool Read(const std::string& program) {
    // folder.Write returns the path of the file it created, which is handed straight to the
    // reader.
    return ReadMotionProgram(*document, editor, folder.Write("MOTION.KM4", program));
  }

  const Pose& PoseAt(int i) const {
    return document->session.motion().poses[static_cast<std::size_t>(i)];
  }
};

TEST_F(ProgramReaderCommandTest, ThePosesReplaceTheMotionAndEachSoundIsOffered) {
  StartReader();
  // A start sound left over from before; the reader resets the motion's settings first, so the
  // question is asked as if none were set.
  ArrangeMotion(*document).motion().startSound = "stale";
  // 9 in the window must give way to the settings' loop count of 4.
  ui.SetText(ctl::kLoopCount, "9");
  const std::string firstName = SystemText("立ち姿勢 ポーズ1");
  const std::string program = kForeignHeader + SoundGroup("START", "voice\\303.wav") +
                              PoseGroup(firstName, PoseArray().Servo(3, "0x0007"), "45") +
                              PoseGroup("second", PoseArray().Servo(0, "0xff9c"), "0x001e") +
                              SoundGroup("END", "voice\\END.wav") + kProgramEnd;
  // Yes takes the first sound offered as the start sound; No turns down the second as the end
  // sound.
  ui.answers = {Button::kYes, Button::kNo};

  // Opened in the window, which shows the loop settings the reader took.
  ASSERT_TRUE(OpenMotionFile(*document, editor, folder.Write("MOTION.KM4", program)));

  // The settings were reset first, so the start sound was empty when asked.
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgUseAsStartSound, kMsgUseAsEndSound));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kYesNoQuestion);
  EXPECT_THAT(ui.shown[0].args, ElementsAre("voice\\303.wav"));
  EXPECT_THAT(ui.shown[1].args, ElementsAre("voice\\END.wav"));
  EXPECT_EQ(document->session.motion().startSound, "voice\\303.wav");
  EXPECT_EQ(document->session.motion().endSound, "voice\\Y153.wav") << "No keeps the end sound";
  // The window shows the loop count from the settings, not the 9 typed before.
  EXPECT_EQ(ui.ReadNumber(ctl::kLoopCount), 4);

  // Two pose groups replace the fixture's three poses.
  ASSERT_EQ(document->poseCount(), 2) << "the earlier poses were released";
  EXPECT_EQ(PoseAt(0).label, firstName);
  // The poses must equal what the parser gives for the same text, standard values and pose limit.
  EXPECT_EQ(document->session.motion().poses,
            ParseProgramText(program, TenTimesK(), document->maxPose).poses);
}

TEST_F(ProgramReaderCommandTest, ASoundOfferedWhileTheStartSoundIsSetBecomesTheEndSound) {
  // With a start sound already in the settings, a START group is offered as the end sound instead.
  StartReader("voice\\1.wav");
  ui.answers = {Button::kYes};
  ASSERT_TRUE(Read(kForeignHeader + SoundGroup("START", "voice\\2.wav") +
                   PoseGroup("p", PoseArray(), "60") + kProgramEnd));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgUseAsEndSound));
  EXPECT_EQ(document->session.motion().startSound, "voice\\1.wav");
  EXPECT_EQ(document->session.motion().endSound, "voice\\2.wav");
}

// What is no motion program changes nothing: not the poses, not the start
// and end processing, not the loop settings; no sound is offered.
TEST_F(ProgramReaderCommandTest, AFileThatIsNoProgramIsRefusedAndChangesNothing) {
  // A valid pose group, used inside cases that are broken elsewhere.
  const std::string pose = PoseGroup("walk", PoseArray(), "60");
  const std::string sound = SoundGroup("START", "voice\\1.wav");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a program without any pose array", kProgramHeader + sound + kProgramEnd},
      {"an empty file", ""},
      {"a NUL byte before a pose",
       kProgramHeader + sound + std::string(1, '\0') + pose + kProgramEnd},
      {"a NUL byte after the poses", kProgramHeader + pose + pose + std::string("\x01\0\xff", 3)},
      {"binary bytes", std::string("\x12\x34\0\0\x80\xff<mem_w", 12)},
      {"an incomplete array", kArrayHead + "\t0x0000,0x0064,\r\n"},
  };
  // Each case starts afresh and sets distinctive values below, so that any change made by a
  // refused read is caught.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartReader();
    ArrangeMotion(*document).motion().startSound = "mine.wav";
    ArrangeMotion(*document).motion().endSound = "";
    ArrangeMotion(*document).motion().startWait = 7;
    ArrangeMotion(*document).motion().startTorqueOn = 1;
    ui.SetText(ctl::kLoopCount, "9");
    ui.SetChecked(ctl::kBackAndForth, true);
    ui.shown.clear();
    const std::string path = folder.Write("MOTION.KM4", c.bytes);
    // Every case is refused with the same message naming the file, whether it is empty, binary or
    // missing its pose array.
    EXPECT_FALSE(ReadMotionProgram(*document, editor, path));
    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgNotAMotionProgram));
    EXPECT_EQ(ui.shown[0].kind, BoxKind::kExclamation);
    EXPECT_THAT(ui.shown[0].args, ElementsAre(path));
    EXPECT_EQ(document->poseCount(), 3);
    // The third pose still carries the fixture's label, so no pose was replaced.
    EXPECT_EQ(LabelOf(2), "ポーズ3");
    EXPECT_EQ(document->session.motion().startSound, "mine.wav");
    EXPECT_EQ(document->session.motion().endSound, "");
    EXPECT_EQ(document->session.motion().startWait, 7);
    EXPECT_EQ(document->session.motion().startTorqueOn, 1);
    EXPECT_EQ(ui.ReadNumber(ctl::kLoopCount), 9);
    EXPECT_TRUE(ui.IsChecked(ctl::kBackAndForth));
  }
}

TEST_F(ProgramReaderCommandTest, AnUnreadableFileShowsMessage125AndKeepsThePoses) {
  StartReader();
  // A missing file and a folder path both fail to read, each with the same message.
  EXPECT_FALSE(ReadMotionProgram(*document, editor, folder.Path("missing.KM4")));
  EXPECT_FALSE(ReadMotionProgram(*document, editor, folder.path()));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgProgramReadFailed, kMsgProgramReadFailed));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
  // A failed read keeps the three poses.
  EXPECT_EQ(document->poseCount(), 3);
}

TEST_F(ProgramReaderCommandTest, WithoutStandardValuesNothingIsRead) {
  // Empty settings name no setup file, so the reader has to ask for one.
  WriteSettings("");
  StartWithPoses(2);
  ui.fileAnswers.push_back(std::nullopt);  // the user cancels choosing a setup file
  // The file holds only a header; reading stops before it is parsed.
  EXPECT_FALSE(ReadMotionProgram(*document, editor, folder.Write("M.KM4", kProgramHeader)));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSetupNotLoaded));
  EXPECT_EQ(document->poseCount(), 2);
}

TEST_F(ProgramReaderCommandTest, PosesBeyondTheLimitAreLeftOutAndTheUserIsTold) {
  // MAX_POSE=2 limits how many poses are kept.
  StartReader("", "MAX_POSE=2\n");
  std::string program = kForeignHeader;
  for (const char* name : {"one", "two", "three", "four"})
    program += PoseGroup(name, PoseArray(), "60");
  // The END group comes after every pose, including the two left out.
  program += SoundGroup("END", "voice\\end.wav") + kProgramEnd;
  ui.answers = {Button::kYes};
  ASSERT_TRUE(Read(program));
  ASSERT_EQ(document->poseCount(), 2);
  EXPECT_EQ(PoseAt(1).label, "two");
  // With no start sound set, the END group is offered as the start sound and accepted.
  EXPECT_EQ(document->session.motion().startSound, "voice\\end.wav")
      << "the rest of the program is still scanned";
  // The sound question comes before the warning about poses left out.
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgUseAsStartSound, kMsgPosesBeyondLimitNotRead));
  EXPECT_EQ(ui.shown[1].kind, BoxKind::kExclamation);
  // The warning names the limit, 2.
  EXPECT_THAT(ui.shown[1].args, ElementsAre("2"));
}

// A program of ours keeps all but the poses beyond the limit.
TEST_F(ProgramReaderCommandTest, OurProgramBeyondThePoseLimitKeepsTheRestOfItsMotion) {
  StartReader("", "MAX_POSE=2\n");
  Motion motion = document->session.motion();
  motion.loopCount = 3;
  motion.endSound = "voice\\end.wav";
  // A program built by BuildProgramText from the fixture's three poses, with a loop and an end
  // sound.
  ASSERT_TRUE(Read(*BuildProgramText(motion, {.standardValues = TenTimesK()})));
  // A program of ours asks about no sound; only the pose limit is reported.
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgPosesBeyondLimitNotRead));
  EXPECT_THAT(ui.shown[0].args, ElementsAre("2"));
  // Everything else matches the motion that was written, cut to the first two poses.
  motion.poses.resize(2);
  EXPECT_EQ(document->session.motion(), motion);
}

// Written by the one command and opened by the other: a looping motion
// with holds, a synchronised start, no start wait and no end sound comes
// back whole, its loop shown in the window, no sound asked about; also when
// the standard values are loaded only to read it.
TEST_F(ProgramReaderCommandTest, AWrittenProgramOpensAsTheMotionItWasWrittenFrom) {
  // Run twice: once with standard values loaded in the new window before opening, once leaving the
  // open to load them from the settings' setup path.
  for (const bool loadedBefore : {true, false}) {
    SCOPED_TRACE(loadedBefore ? "standard values loaded before" : "loaded to read it");
    // Both runs point the setup path at the sample kept in the source tree and turn off the fall
    // question.
    WriteSettings(std::string("[SETUP]\nPATH=") + KZ_SOURCE_DIR + "/samples/STARTUP.XML\n" +
                  std::string(kNoFallQuestion));
    StartWithPoses(3);
    ui.SetText(ctl::kLoopCount, "3");
    ui.SetChecked(ctl::kBackAndForth, true);
    ArrangeMotion(*document).motion().startWait = 0;
    ArrangeMotion(*document).motion().endSound.clear();
    ArrangeMotion(*document).motion().poses[1].flags |= kStartSynchronised;
    ArrangeMotion(*document).motion().poses[1].startTime = 30;
    const std::string program = folder.Path("walk.KM4");
    ui.fileAnswers.push_back(FileDialogAnswer{program, false});
    ui.modalCommands = {kIdOk};
    // The write takes over the window's loop settings, which the captured motion then holds.
    ASSERT_TRUE(WriteMotionProgram(*document, editor));
    const Motion written = document->session.motion();
    ASSERT_EQ(written.loopCount, 3);

    // A new window, on the same settings.
    StartWithPoses(1);
    if (loadedBefore) {
      ASSERT_TRUE(LoadStandardValues(*document, editor));
    }
    ui.shown.clear();
    ASSERT_TRUE(OpenMotionFile(*document, editor, program));
    // No sound question, no limit warning and no message about changes.
    EXPECT_THAT(ui.shownIds(), IsEmpty());
    EXPECT_EQ(document->session.motion(), written);
    EXPECT_EQ(ui.ReadNumber(ctl::kLoopCount), 3);
    EXPECT_TRUE(ui.IsChecked(ctl::kBackAndForth));
    // A motion just opened from a program counts as unmodified.
    EXPECT_FALSE(document->session.IsModified());
  }
}

// A program of ours changed by hand is read by the tolerant scan, as one
// written elsewhere, and the user is told why its loop, holds and waits
// did not come back.
TEST_F(ProgramReaderCommandTest, AProgramOfOursChangedByHandGivesItsPosesAndSaysSo) {
  StartReader();
  Motion motion = document->session.motion();
  motion.loopCount = 3;
  motion.startSound = "voice\\303.wav";
  motion.endSound = "voice\\Y153.wav";
  std::string program = *BuildProgramText(motion, {.standardValues = TenTimesK()});
  // The torque word of servo ID 1 in the second pose's array: 0x0064 -> 0x0065.
  const std::size_t array = program.find('\t', program.find(Sjis("ポーズ2") + "\" type=\"0\""));
  // +1 steps over the tab, +7 over the first word and its comma, and +5 lands on the last digit of
  // the second word.
  program[array + 1 + 7 + 5] = '5';
  // Yes to each of the sounds offered after the change message.
  ui.answers = {Button::kYes, Button::kYes};
  const std::string path = folder.Write("MOTION.KM4", program);

  ASSERT_TRUE(OpenMotionFile(*document, editor, path));
  // The change is reported first, then the two sounds are offered as for a program written
  // elsewhere.
  ASSERT_THAT(ui.shownIds(),
              ElementsAre(kMsgProgramChangedSinceWritten, kMsgUseAsStartSound, kMsgUseAsEndSound));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kInformation);
  EXPECT_THAT(ui.shown[0].args, ElementsAre(path));
  EXPECT_EQ(document->session.motion().poses, ParseProgramText(program, TenTimesK(), 180).poses);
  // The tolerant scan does not bring back hold times.
  EXPECT_EQ(document->session.motion().poses[1].holdTime, 0);
  // The loop count falls back to the settings' 4 rather than the program's 3.
  EXPECT_EQ(document->session.motion().loopCount, 4) << "the settings' loop count";
  EXPECT_EQ(ui.ReadNumber(ctl::kLoopCount), 4);
  EXPECT_EQ(document->session.motion().startSound, "voice\\303.wav");
  EXPECT_EQ(document->session.motion().endSound, "voice\\Y153.wav");
}

}  // namespace
}  // namespace kz::testing
