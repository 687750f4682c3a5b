// The binary program write command: new images, images written from an
// offset and images patched through their dispatch entry, against the
// scripted window and real files.
#include "commands/binary_program_commands.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "commands/program_commands.h"
#include "dialogs/dry_run_dlg.h"
#include "dialogs/ninshiki_dlg.h"
#include "fakes/binary_image.h"
#include "fakes/editor_fixture.h"
#include "model/settings.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The 8-byte end instruction that closes every program.
const std::string kEnd = Bytes({0x83, 0, 0, 0, 0, 0, 0, 0});

// A document with nothing around its poses: no sounds, waits or torque.
class BinaryProgramTest : public EditorFixture {
 protected:
  // Clears all the writer could add around the poses and sets standard values of 0, so the file
  // holds only pose bytes, any loop code and the end, with servo values unchanged.
  void StartBare(int poses) {
    StartWithPoses(poses);
    document->standardValues = StandardValues{};
    ArrangeMotion arrange(*document);
    arrange.motion().startSound.clear();
    arrange.motion().endSound.clear();
    arrange.motion().startWait = 0;
    arrange.motion().endWait = 0;
    for (Pose& pose : arrange.motion().poses) {
      pose.servo.fill(0);
      pose.travelTime = 60;
      pose.holdTime = 0;
      pose.leftEye = pose.rightEye = 0;
      pose.mouth = 0;
      pose.flags = 0;
    }
  }

  // Encoded with the options the writer takes from the document, so the result can be compared
  // with a written file's bytes.
  std::string PoseBytes(int index) const {
    std::string out;
    EncodeBinaryPose(document->session.motion().poses[static_cast<std::size_t>(index)],
                     BinaryProgramOptionsOf(*document), out);
    return out;
  }

  // The program the codec makes of the document's motion from `base`.
  std::string Program(std::uint32_t base) const {
    // A refused motion yields "<refused>", which no written file equals.
    return BuildBinaryProgram(document->session.motion(), BinaryProgramOptionsOf(*document), base)
        .value_or("<refused>");
  }
};

TEST_F(BinaryProgramTest, ANewImageOfItsOwnReplacesTheFileSilently) {
  StartBare(1);
  ArrangeMotion(*document).pose(0).servo[0] = -1;
  ArrangeMotion(*document).pose(0).servo[1] = 300;
  (*document->standardValues)[1] = 44;
  document->programTorque = 0x1234;

  folder.Write("NEW.BIN", "an older, longer file that the new image replaces");
  ASSERT_TRUE(WriteBinaryProgram(*document, editor, folder.Path("NEW.BIN"), 0));
  const std::string written = folder.Read("NEW.BIN");
  EXPECT_EQ(written, Program(kDirectExecBase));
  // 147 bytes for the one pose plus the 8-byte end: nothing of the older file remains.
  EXPECT_EQ(written.size(), 147u + kEnd.size());
  EXPECT_EQ(written.substr(10, 8), Bytes({0xFF, 0xFF, 0x34, 0x12, 0x00, 0x01, 0x34, 0x12}))
      << "the document's standard values and torque";
  EXPECT_THAT(ui.shown, IsEmpty()) << "a program of its own is written silently";
}

TEST_F(BinaryProgramTest, TheMotionsLoopCountsDownAndJumpsBackIntoTheNewImage) {
  StartBare(1);
  ArrangeMotion(*document).motion().loopCount = 3;
  ASSERT_TRUE(WriteBinaryProgram(*document, editor, folder.Path("TEMP.BIN"), 0));
  const std::string written = folder.Read("TEMP.BIN");
  EXPECT_EQ(written, Program(kDirectExecBase));
  EXPECT_EQ(written.substr(0, 11),
            Bytes({0xC0, 0xC4, 0x03, 0x00, 0x00, 0x00, 0xCD, 0xF0, 0x0E, 0, 0}))
      << "the counter set to the loop count";
  // Offset 11 + 17 + 147 + 13 passes the counter set, the count-down, the pose and the check
  // before the jump. 0B 00 42 00 is 0x42000B, kDirectExecBase plus the 11 bytes of the counter
  // set.
  EXPECT_EQ(written.substr(11 + 17 + 147 + 13, 5), Bytes({0xE0, 0x0B, 0x00, 0x42, 0x00}))
      << "the jump names the count-down's robot address";
}

TEST_F(BinaryProgramTest, AnEndSoundWithoutAWaitOffersTwoSeconds) {
  const struct {
    Button answer;
    std::int32_t endWait;
    std::string wait;
  } cases[] = {{Button::kYes, 120, Bytes({0x88, 0x78})}, {Button::kNo, 0, ""}};
  for (const auto& c : cases) {
    StartBare(1);
    ArrangeMotion(*document).motion().endSound = "voice\\Y153.wav";
    ui.shown.clear();
    ui.answers = {c.answer};
    ASSERT_TRUE(WriteBinaryProgram(*document, editor, folder.Path("TEMP.BIN"), 0));
    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgEndSoundNeedsWait));
    EXPECT_EQ(ui.shown[0].kind, BoxKind::kYesNoQuestion);
    EXPECT_EQ(document->session.motion().endWait, c.endWait);
    // 0x0F is the 14-byte name plus its terminating zero, and the sound comes after the pose.
    const std::string sound = Bytes({0x90, 0x00, 0x04, 0x00, 0x00, 0x0F}) + "voice\\Y153.wav" +
                              Bytes({0x00, 0x90, 0xE0, 0x01, 0x00, 0x00, 0x01, 0x01});
    EXPECT_EQ(folder.Read("TEMP.BIN"), PoseBytes(0) + sound + c.wait + kEnd);
  }
}

TEST_F(BinaryProgramTest, AnExistingImageIsWrittenFromItsOffsetAndKeepsTheRest) {
  StartBare(1);
  folder.Write("STARTUP.BIN", std::string(400, '\xAA'));
  ArrangeMotion(*document).motion().loopCount = 2;
  // Offset 16: the program is built from base 16 and written over the file's bytes from there,
  // leaving the file's length at 400.
  ASSERT_TRUE(WriteBinaryProgram(*document, editor, folder.Path("STARTUP.BIN"), 16));
  const std::string image = folder.Read("STARTUP.BIN");
  const std::string program = Program(16);
  ASSERT_EQ(image.size(), 400u);
  EXPECT_EQ(image.substr(0, 16), std::string(16, '\xAA'));
  EXPECT_EQ(image.substr(16, program.size()), program);
  EXPECT_EQ(image.substr(16 + program.size()), std::string(400 - 16 - program.size(), '\xAA'));
  // The loop's jump back names 0x1B, which is 27: base 16 plus the 11-byte counter set.
  EXPECT_EQ(program.substr(program.size() - 8 - 5, 5), Bytes({0xE0, 0x1B, 0, 0, 0}));
  EXPECT_THAT(ui.shown, IsEmpty());

  // With an offset the file must already exist; a missing one is a write failure, and the file
  // stays missing.
  EXPECT_FALSE(WriteBinaryProgram(*document, editor, folder.Path("NONE.BIN"), 16));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgProgramWriteFailed));
  EXPECT_EQ(folder.Read("NONE.BIN"), "<missing>") << "an image is never made up";
}

class DispatchTest : public BinaryProgramTest {
 protected:
  void SetUp() override {
    // The second model, plus a word list whose fifth column gives recognition number 23.
    WriteSettings("[GENERAL]\nKAZO_MODEL=2\n");
    folder.Write("Ninshiki.csv", "flags,word,a,b,number,c,d\n32,hello,a,b,23,c,d\n");
    StartBare(2);
    image = DispatchImage(23, 0x28100, 0x1000);
    // A start instruction at 0x1000 + 0x0A, so the entry's address lies at 0x100B.
    image[0x100A] = '\x82';
    folder.Write("STARTUP.BIN", image);
  }

  std::string ImagePath() const { return folder.Path("STARTUP.BIN"); }
  Settings settings() const { return Settings(SettingsPath()); }

  std::string image;
};

TEST_F(DispatchTest, TheWriteCommandAppendsTheProgramAndPointsTheEntryAtIt) {
  MarkUnsaved(*document);
  ui.fileAnswers.push_back(FileDialogAnswer{ImagePath(), true});
  // OK for the recognition-word dialog first, then for the dry-run dialog.
  ui.modalCommands = {kIdOk, kIdOk};
  ASSERT_TRUE(WriteMotionProgram(*document, editor));

  EXPECT_EQ(ui.fileRequests.at(0).defaultExtension, "BIN");
  EXPECT_EQ(ui.fileRequests.at(0).optionText, "") << "no per-posture box";
  EXPECT_THAT(ui.modalTemplates, ElementsAre(CNinshikiDlg::kTemplateId, CDryRunDlg::kTemplateId))
      << "the motion the entry now starts is shown as the robot will run it";
  // The per-posture warning comes before the write, and the confirmation comes after it.
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgModelTwoIgnoresPerPosture, kMsgBinaryWritten));
  EXPECT_EQ(ui.shown[1].kind, BoxKind::kOk);

  std::string expected = image;
  expected.replace(0x100B, 4, Bytes({0x00, 0x00, 0x03, 0x00}));  // the old length
  // Built from 0x30000, where the program lands once appended.
  expected += Program(0x30000);
  EXPECT_EQ(folder.Read("STARTUP.BIN"), expected);
  // The path and the number are remembered for the next write.
  EXPECT_EQ(settings().ReadText("POSE", "PATH", "", 260), ImagePath());
  EXPECT_EQ(settings().ReadInt("PROGRAM", "BINARY_DISPATCH", 0), 23);
  EXPECT_TRUE(document->session.IsModified())
      << "the image cannot be read back: the edits stay to be saved";
}

TEST_F(DispatchTest, OnlyAFileThatReachesTheDispatchAreaIsPatched) {
  const struct {
    const char* name;
    std::string path;
    bool patched;
  } cases[] = {
      {"nothing there", folder.Path("NEW.BIN"), false},
      {"an image of its own", folder.Write("OWN.BIN", Program(kDirectExecBase)), false},
      {"one byte short of an entry", folder.Write("SHORT.BIN", std::string(0x28003, '\0')), false},
      {"room for an entry", folder.Write("LONG.BIN", std::string(0x28004, '\0')), true},
      {"a card's image", ImagePath(), true},
      {"a folder: the patch says it cannot be read", folder.path(), true},
  };
  // Only a file of at least 0x28004 bytes counts: 0x28003 is refused and a missing file is
  // refused. A folder passes here, and reading it fails later.
  for (const auto& c : cases) EXPECT_EQ(IsDispatchImage(c.path), c.patched) << c.name;
}

TEST_F(DispatchTest, TheLastNumberIsOfferedAndAGivenOneNeedsNoDialog) {
  // D7 01 is 471 low byte first, placed 7 bytes before the entry at 0x28100, where the entry's
  // number is kept.
  image.replace(0x28100 - 7, 2, Bytes({0xD7, 0x01}));  // number 471
  folder.Write("STARTUP.BIN", image);
  // The remembered number prefills the dialog's field.
  document->settings().WriteInt("PROGRAM", "BINARY_DISPATCH", 471);
  ui.modalCommands = {kIdOk};
  EXPECT_NE(FindDispatchEntry(*document, editor, ImagePath()), 0u);
  EXPECT_EQ(ui.modalControls.Text(ctl::kRecognitionNumber), "471");

  ui.modalTemplates.clear();
  // A number given up front skips the dialog and returns the entry's address field at 0x100B.
  EXPECT_EQ(FindDispatchEntry(*document, editor, ImagePath(), 471), 0x100Bu);
  EXPECT_THAT(ui.modalTemplates, IsEmpty());
}

TEST_F(DispatchTest, FailuresLeaveTheImageAlone) {
  const struct {
    const char* name;
    std::string path;
    std::deque<int> dialog;
    std::optional<int> number;
    std::vector<int> messages;
  } cases[] = {
      {"unreadable", folder.Path("NONE.BIN"), {}, std::nullopt, {kMsgBinaryReadFailed}},
      {"a folder", folder.path(), {}, std::nullopt, {kMsgBinaryReadFailed}},
      {"cancelled", ImagePath(), {kIdCancel}, std::nullopt, {}},
      {"no entry", ImagePath(), {}, 24, {kMsgNoDispatchEntry}},
  };
  // A missing file or a folder fails on reading, before any dialog. Cancel closes the dialog with
  // no message. Number 24 has no entry in the image and gets an error box.
  for (const auto& c : cases) {
    ui.shown.clear();
    ui.modalCommands = c.dialog;
    EXPECT_FALSE(WriteBinaryProgram(*document, editor, c.path, kDispatchMode, c.number)) << c.name;
    EXPECT_EQ(ui.shownIds(), c.messages) << c.name;
    if (!ui.shown.empty() && ui.shown[0].id == kMsgNoDispatchEntry) {
      EXPECT_EQ(ui.shown[0].kind, BoxKind::kError);
    }
    EXPECT_EQ(folder.Read("STARTUP.BIN"), image) << c.name;
    EXPECT_EQ(folder.Read("NONE.BIN"), "<missing>") << c.name;
  }
  EXPECT_EQ(settings().ReadInt("PROGRAM", "BINARY_DISPATCH", 0), 0) << "nothing remembered";
  EXPECT_EQ(settings().ReadText("POSE", "PATH", "", 260), "");
}

TEST_F(DispatchTest, ASoundNameTooLongIsRefusedBeforeAnythingHappens) {
  // 127 bytes and the terminating zero are more than a program holds; the message gives the name
  // and the limit of 126.
  ArrangeMotion(*document).motion().endSound = std::string(127, 'a');
  EXPECT_FALSE(WriteBinaryProgram(*document, editor, ImagePath(), kDispatchMode));
  EXPECT_FALSE(WriteBinaryProgram(*document, editor, folder.Path("NEW.BIN"), 0));
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgSoundNameTooLong, kMsgSoundNameTooLong));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kExclamation);
  EXPECT_THAT(ui.shown[0].args, ElementsAre(document->session.motion().endSound, "126"));
  EXPECT_THAT(ui.modalTemplates, IsEmpty()) << "no word is asked for";
  EXPECT_EQ(folder.Read("STARTUP.BIN"), image);
  EXPECT_EQ(folder.Read("NEW.BIN"), "<missing>");

  ArrangeMotion(*document)
      .motion()
      .endSound.pop_back();  // 126 bytes fit: counted 127 with the zero
  // A nonzero end wait keeps the two-second question from being asked.
  ArrangeMotion(*document).motion().endWait = 1;
  ASSERT_TRUE(WriteBinaryProgram(*document, editor, folder.Path("NEW.BIN"), 0));
  // Past two 147-byte poses and the 5 bytes 90 00 04 00 00, the length byte is 0x7F: the 126 bytes
  // plus their zero.
  EXPECT_EQ(folder.Read("NEW.BIN").substr(147 * 2 + 5, 2), Bytes({0x7F, 'a'}));
}

TEST_F(DispatchTest, ASoundNameNoProgramCanCarryIsRefusedBeforeAnythingHappens) {
  // A double quote or an angle bracket anywhere in the name is refused in both modes.
  for (const char* name : {"a\"b.wav", "<b>.wav", "c>.wav"}) {
    SCOPED_TRACE(name);
    ui.shown.clear();
    ArrangeMotion(*document).motion().startSound = name;
    EXPECT_FALSE(WriteBinaryProgram(*document, editor, ImagePath(), kDispatchMode));
    EXPECT_FALSE(WriteBinaryProgram(*document, editor, folder.Path("NEW.BIN"), 0));
    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgSoundNameUnfit, kMsgSoundNameUnfit));
    EXPECT_THAT(ui.shown[0].args, ElementsAre(name));
    EXPECT_THAT(ui.modalTemplates, IsEmpty()) << "no word is asked for";
    EXPECT_EQ(folder.Read("STARTUP.BIN"), image);
    EXPECT_EQ(folder.Read("NEW.BIN"), "<missing>");
  }
}

// Lets writes reach only `bytes` into any file, as a full card would; a
// write past it fails instead of ending the process.
class FileSizeLimit {
 public:
  // Saves the current limits and SIGXFSZ handler for the destructor, then lowers only the soft
  // limit, leaving the hard one as it was.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Puts back the saved limit and handler, so the tests that follow write without a cap.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(DispatchTest, AFailedAppendNeverPointsTheEntryIntoIt) {
  {
    // The image is 0x30000 bytes, so 100 more lets the append begin but not hold the two-pose
    // program.
    FileSizeLimit full(0x30000 + 100);  // less than the program
    EXPECT_FALSE(WriteBinaryProgram(*document, editor, ImagePath(), kDispatchMode, 23));
  }
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgProgramWriteFailed));
  EXPECT_EQ(folder.Read("STARTUP.BIN"), image) << "entry untouched, the part appended cut off";
  // Nothing is remembered after the failure.
  EXPECT_EQ(settings().ReadText("POSE", "PATH", "", 260), "");
}

}  // namespace
}  // namespace kz::testing
