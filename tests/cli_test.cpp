// kzmotion-cli run as a child process.
#include <gtest/gtest.h>

#include <string>

#include "commands/edit_data_commands.h"
#include "commands/standard_values.h"
#include "fakes/cli_run.h"
#include "fakes/editor_fixture.h"
#include "formats/edit_data.h"
#include "formats/program_writer.h"
#include "platform/program_location.h"

namespace {

using kz::testing::ProcessRun;
using kz::testing::RunCli;
using kz::testing::WithoutFindingWarnings;

// Runs the tool with no settings and no setup path; --help must exit 0 and print the usage text,
// and --version must print exactly one line, so any change to the version text must change this
// expectation too.
TEST(Cli, HelpAndVersion) {
  const ProcessRun help = RunCli({}, "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("Usage: kzmotion-cli"), std::string::npos);
  const ProcessRun version = RunCli({}, "--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "kzmotion-cli (KZMotion) 4.22\n");
}

// An option the parser does not know gives exit code 2, the same code a missing -o gives below,
// not 1, and the usage text is still printed.
TEST(Cli, AnUnknownCommandLineExitsWithTwo) {
  const ProcessRun run = RunCli({}, "--no-such-option");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("Usage:"), std::string::npos);
}

// Motion files made by the editor's own commands, as the window makes them,
// taken through the tool and back.
class CliMotionTest : public kz::testing::EditorFixture {
 protected:
  // Builds a saved edit file the way the window does: settings with LOOP_COUNT=2, two poses with a
  // label on pose 1, standard values from the sample setup, then Save. The settings text is read
  // last, so each test can show the tool left it untouched.
  void SetUp() override {
    WriteSettings("[POSE]\nLOOP_COUNT=2\n");
    StartWithPoses(2);
    // This label is what the dump is later searched for as "label": "歩く".
    kz::testing::ArrangeMotion(*document).pose(1).label = kz::SystemText("歩く");
    document->setupOverride = kSampleSetup;
    // ASSERT ends the test here, because every program written below depends on these standard
    // values.
    ASSERT_TRUE(kz::LoadStandardValues(*document, editor));
    // The dialog answer must be queued before SaveEditData, which takes it from the scripted UI to
    // choose walk.KZI as the path.
    ui.fileAnswers.push_back(kz::FileDialogAnswer{folder.Path("walk.KZI"), false});
    ASSERT_EQ(kz::SaveEditData(*document, editor), kz::SaveResult::kSaved);
    settingsBefore = folder.Read("KZMotion.ini");
  }

  // Each run gets this fixture's settings file and the same sample setup the editor loaded, so the
  // tool and the in-process build see equal standard values.
  ProcessRun Run(const std::string& arguments) {
    return RunCli({.settings = SettingsPath(), .setup = kSampleSetup}, arguments);
  }

  // The program `name` as another editor would have written it: without
  // this editor's creator block, so that it is read by the tolerant scan,
  // which asks about its sounds.
  void WrittenElsewhere(const std::string& name) {
    // The exact bytes, with CRLF line ends and a tab, that the writer puts into a program; they
    // must match exactly, since the block is found and cut by plain string search.
    const std::string creator =
        "<medit>\r\n\t<block name=\"Created by Kazo Motion Editor\" "
        "type=\"9\"/>\r\n</medit>\r\n\r\n";
    std::string program = folder.Read(name);
    // Without this check a missing block would give find() npos, and the erase below would be
    // handed that position.
    ASSERT_NE(program.find(creator), std::string::npos);
    // erase() returns the string itself, so the shortened text is written back under the same
    // name.
    folder.Write(name, program.erase(program.find(creator), creator.size()));
  }

  // KZ_SOURCE_DIR has to expand to a string literal, which the compiler joins with the literal
  // after it into one path.
  static constexpr const char* kSampleSetup = KZ_SOURCE_DIR "/samples/STARTUP.XML";
  std::string settingsBefore;
};

// Paths are taken as the command line gives them: a folder and a name no
// Shift_JIS holds read and write the same bytes as any other.
TEST_F(CliMotionTest, PathsNoShiftJisHoldsAreReadAndWritten) {
  // The nested folders with non-ASCII names must exist before any file can be written into them.
  ASSERT_TRUE(kz::CreateFolders(folder.Path("Müller/café")));
  // The path has no extension; each command appends .KZI, .KM4 or 2.KZI to it, so one stem names
  // every file.
  const std::string dance = folder.Path("Müller/café/ダンス🎵");
  // The input is a byte copy of walk.KZI, so outputs from the two paths can be compared byte for
  // byte.
  folder.Write("Müller/café/ダンス🎵.KZI", folder.Read("walk.KZI"));
  // The baseline comes from ASCII-only paths; ASSERT stops the test if even that fails.
  ASSERT_EQ(Run("write " + folder.Path("walk.KZI") + " -o " + folder.Path("walk.KM4")).exitCode, 0);
  const ProcessRun write = Run("write " + dance + ".KZI -o " + dance + ".KM4");
  EXPECT_EQ(write.exitCode, 0) << write.output;
  // Equal bytes show that the path's characters changed nothing in the program written.
  EXPECT_EQ(folder.Read("Müller/café/ダンス🎵.KM4"), folder.Read("walk.KM4"));

  ASSERT_EQ(Run("read " + folder.Path("walk.KM4") + " -o " + folder.Path("back.KZI")).exitCode, 0);
  const ProcessRun read = Run("read " + dance + ".KM4 -o " + dance + "2.KZI");
  EXPECT_EQ(read.exitCode, 0) << read.output;
  EXPECT_EQ(folder.Read("Müller/café/ダンス🎵2.KZI"), folder.Read("back.KZI"));
  // Checked after both write and read, so neither command may have touched the settings.
  EXPECT_EQ(folder.Read("KZMotion.ini"), settingsBefore) << "the tool never writes the settings";
}

TEST_F(CliMotionTest, WriteReadAndDumpWorkOnTheEditorsFiles) {
  const ProcessRun write =
      Run("write " + folder.Path("walk.KZI") + " -o " + folder.Path("walk.KM4"));
  EXPECT_EQ(write.exitCode, 0) << write.output;
  // WithoutFindingWarnings strips the warning lines first, so only the success message is
  // compared.
  EXPECT_EQ(WithoutFindingWarnings(write.output), "モーションプログラムの書出しに成功しました\n");
  // The expected program is built in-process from the session motion, with loopCount set to 2, the
  // LOOP_COUNT the fixture wrote into the settings.
  kz::Motion looped = document->session.motion();
  looped.loopCount = 2;
  EXPECT_EQ(folder.Read("walk.KM4"),
            kz::BuildProgramText(looped, {.standardValues = *document->standardValues}))
      << "the same program the window writes";

  const ProcessRun read = Run("read " + folder.Path("walk.KM4") + " -o " + folder.Path("back.KZI"));
  EXPECT_EQ(read.exitCode, 0) << read.output;
  // A program this editor wrote still holds its creator block, so reading it asks no question; the
  // question text must not appear at all.
  EXPECT_EQ(read.output.find("登録しますか"), std::string::npos)
      << "a program the tool wrote comes back whole, nothing asked: " << read.output;
  // The round trip KZI to KM4 to KZI must give back the saved edit file unchanged.
  EXPECT_EQ(folder.Read("back.KZI"), folder.Read("walk.KZI"));

  // dump prints the motion as JSON; the checks look for the label, the first servo array's opening
  // values and the loop count.
  const ProcessRun dump = Run("dump " + folder.Path("back.KZI"));
  EXPECT_EQ(dump.exitCode, 0) << dump.output;
  EXPECT_NE(dump.output.find("\"label\": \"歩く\""), std::string::npos) << dump.output;
  EXPECT_NE(dump.output.find("\"servo\": [100, 101, 102,"), std::string::npos) << dump.output;
  EXPECT_NE(dump.output.find("\"loopCount\": 2,"), std::string::npos) << dump.output;

  // With the creator block cut out, the read goes through the tolerant scan, which asks about the
  // end sound; without --yes the reply echoed after "->" is No.
  WrittenElsewhere("walk.KM4");
  const ProcessRun asked =
      Run("read " + folder.Path("walk.KM4") + " -o " + folder.Path("back.KZI"));
  EXPECT_EQ(asked.exitCode, 0) << asked.output;
  EXPECT_NE(asked.output.find("を終了時の音声として登録しますか？\n-> いいえ"), std::string::npos)
      << "questions are answered No: " << asked.output;

  EXPECT_EQ(folder.Read("KZMotion.ini"), settingsBefore) << "the tool never writes settings";
}

// The same flow with --yes: the end-sound question is answered Yes, and its result is then seen in
// a dump.
TEST_F(CliMotionTest, YesAnswersTheQuestionsAndFailuresExitWithOne) {
  const ProcessRun write =
      Run("--yes write " + folder.Path("walk.KZI") + " -o " + folder.Path("w.KM4"));
  ASSERT_EQ(write.exitCode, 0) << write.output;
  WrittenElsewhere("w.KM4");
  const ProcessRun read = Run("--yes read " + folder.Path("w.KM4") + " -o " + folder.Path("w.KZI"));
  // The reply echoed after the question is Yes.
  EXPECT_NE(read.output.find("-> はい"), std::string::npos) << read.output;
  const ProcessRun dump = Run("dump " + folder.Path("w.KZI"));
  // The C++ literal holds two backslashes, which is one escaped backslash in JSON, so the sound
  // path stored is voice\Y153.wav.
  EXPECT_NE(dump.output.find("\"endSound\": \"voice\\\\Y153.wav\""), std::string::npos)
      << dump.output;

  // A missing input exits 1 and prints only the read-failure message.
  const ProcessRun missing =
      Run("write " + folder.Path("none.KZI") + " -o " + folder.Path("x.KM4"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.output, "モーションデータファイル読込みに失敗しました\n");
  // Read gives "<missing>" for a file that does not exist, so this shows no output file was made.
  EXPECT_EQ(folder.Read("x.KM4"), "<missing>");
  // Without -o the command line itself is wrong: exit 2, as for an unknown option, not the 1 of a
  // failed run.
  EXPECT_EQ(Run("write " + folder.Path("walk.KZI")).exitCode, 2) << "no -o";
}

// LANGUAGE=en, or the settings' own choice, speaks English; what the tool
// does and its exit codes stay.
TEST_F(CliMotionTest, LanguageEnGivesEnglishMessagesAndTheSameExitCodes) {
  // The prefix sets LANGUAGE=en for the child; settings and setup stay as in Run.
  const auto inEnglish = [this](const std::string& arguments) {
    return RunCli({.settings = SettingsPath(), .setup = kSampleSetup, .prefix = "LANGUAGE=en"},
                  arguments);
  };
  const ProcessRun write =
      inEnglish("write " + folder.Path("walk.KZI") + " -o " + folder.Path("walk.KM4"));
  EXPECT_EQ(write.exitCode, 0) << write.output;
  // The English form of the success message, compared after the warning lines are stripped.
  EXPECT_EQ(WithoutFindingWarnings(write.output), "The motion program was written.\n");
  WrittenElsewhere("walk.KM4");
  const ProcessRun read =
      inEnglish("read " + folder.Path("walk.KM4") + " -o " + folder.Path("back.KZI"));
  EXPECT_EQ(read.exitCode, 0) << read.output;
  // The end-sound question is asked in English and answered No, as in the default language.
  EXPECT_NE(read.output.find("] as the sound at the end?\n-> No"), std::string::npos)
      << read.output;
  // The dump's JSON must be byte-equal whatever language is set.
  EXPECT_EQ(Run("dump " + folder.Path("back.KZI")).output,
            inEnglish("dump " + folder.Path("back.KZI")).output)
      << "JSON never follows the language";

  const std::string missing = "write " + folder.Path("none.KZI") + " -o " + folder.Path("x.KM4");
  const ProcessRun english = inEnglish(missing);
  // Only the words change; the exit code of the failed write is the same.
  EXPECT_EQ(english.exitCode, Run(missing).exitCode);
  EXPECT_EQ(english.output, "Could not read the motion data file.\n");

  // The settings file's choice comes before the locale's.
  folder.Write("en.ini", "[GENERAL]\r\nLANGUAGE=en\r\n");
  // These runs pass a bare settings file and no setup; the settings' LANGUAGE=en wins over
  // LANGUAGE=ja from the environment, and the ja.ini run below shows the reverse.
  EXPECT_EQ(RunCli({.settings = folder.Path("en.ini"), .prefix = "LANGUAGE=ja"}, missing).output,
            "Could not read the motion data file.\n");
  folder.Write("ja.ini", "[GENERAL]\r\nLANGUAGE=ja\r\n");
  EXPECT_EQ(RunCli({.settings = folder.Path("ja.ini"), .prefix = "LANGUAGE=en"}, missing).output,
            "モーションデータファイル読込みに失敗しました\n");
}

// The tool refuses what the window refuses when it takes over its editor
// with the motion's first pose shown: a travel time under 20 while the speed
// check is on, and no pose at all.
TEST_F(CliMotionTest, AShortFirstTravelTimeIsRefusedAsTheEditorRefusesIt) {
  // A copy of the session motion, with the first pose's travel time set to 10, under the limit of
  // 20.
  kz::Motion motion = document->session.motion();
  motion.poses[0].travelTime = 10;
  // folder.Write returns the path it wrote, which is used directly in the command lines.
  const std::string shortFirst = folder.Write("short.KZI", kz::EncodeEditData(motion));
  // value_or gives empty text if BuildProgramText makes no program.
  const std::string program = folder.Write(
      "short.KM4",
      kz::BuildProgramText(motion, {.standardValues = *document->standardValues}).value_or(""));
  // Three refused runs: writing the short-first edit file, writing an empty motion, and reading a
  // program whose first pose is short.
  const std::string runs[] = {
      "write " + shortFirst + " -o " + folder.Path("out.KM4"),
      "write " + folder.Write("empty.KZI", kz::EncodeEditData(kz::Motion{})) + " -o " +
          folder.Path("out.KM4"),
      "read " + program + " -o " + folder.Path("out.KZI"),
  };
  for (const std::string& run : runs) {
    SCOPED_TRACE(run);
    // --yes answers any question, so the exit code comes from the refusal alone.
    const ProcessRun refused = Run("--yes " + run);
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    // The refusal message that names the travel-time limit of 20.
    EXPECT_NE(refused.output.find("サーボの移動時間を20以下にすると"), std::string::npos)
        << refused.output;
    // Both outputs are checked on every pass, so none of the three runs may leave a file of either
    // kind.
    EXPECT_EQ(folder.Read("out.KM4"), "<missing>");
    EXPECT_EQ(folder.Read("out.KZI"), "<missing>");
  }

  // Only the pose shown first is taken over; without the speed check none is.
  motion.poses[0].travelTime = 60;
  motion.poses[1].travelTime = 10;
  EXPECT_EQ(Run("write " + folder.Write("later.KZI", kz::EncodeEditData(motion)) + " -o " +
                folder.Path("out.KM4"))
                .exitCode,
            0);
  // Replacing the settings with SPEED_CHECK=0 lets the same short-first file and program through.
  folder.Write("KZMotion.ini", "[POSE]\nSPEED_CHECK=0\n");
  EXPECT_EQ(Run("write " + shortFirst + " -o " + folder.Path("out.KM4")).exitCode, 0);
  EXPECT_EQ(Run("read " + program + " -o " + folder.Path("out.KZI")).exitCode, 0);
}

// Nothing that holds no pose becomes a motion, and no file is replaced by an
// empty one; the jump tool takes no garbage for a program either.
TEST_F(CliMotionTest, WhatHoldsNoPoseIsRefusedAndNothingIsReplaced) {
  // The saved edit file's bytes, so each refused read can be shown not to have replaced it.
  const std::string saved = folder.Read("walk.KZI");
  // Three inputs without a pose: a program holding only a non-pose block, a binary header followed
  // by a mem_w line, and the edit data of an empty motion.
  const std::string inputs[] = {
      folder.Write("blocks.KM4", "<medit>\r\n\t<block name=\"A\" type=\"2\"/>\r\n</medit>\r\n"),
      folder.Write("binary.KM4", std::string("\x7f"
                                             "ELF\0\0\0",
                                             7) +
                                     "<mem_w size=\"2\" adr=\"0x0a00\">\r\n"),
      folder.Write("empty.KZI", kz::EncodeEditData(kz::Motion{})),
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    // The output path is the existing walk.KZI, so a refused read must leave that file's bytes
    // unchanged.
    const ProcessRun read = Run("read " + input + " -o " + folder.Path("walk.KZI"));
    EXPECT_EQ(read.exitCode, 1) << read.output;
    EXPECT_NE(read.output.find("はモーションプログラムではありません"), std::string::npos)
        << read.output;
    EXPECT_EQ(folder.Read("walk.KZI"), saved);
    // dump refuses the same inputs with exit 1 and prints no JSON, so no '{' appears anywhere in
    // its output.
    const ProcessRun dump = Run("dump " + input);
    EXPECT_EQ(dump.exitCode, 1) << dump.output;
    EXPECT_EQ(dump.output.find('{'), std::string::npos) << dump.output;
  }

  // Plain text with no program markup, tried with the binary file against jumps-to-names.
  folder.Write("notes.KM4", "just some notes, no program\r\n");
  for (const char* name : {"binary", "notes"}) {
    SCOPED_TRACE(name);
    const ProcessRun run = Run("jumps-to-names " + folder.Path(std::string(name) + ".KM4"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("はモーションプログラムではありません"), std::string::npos)
        << run.output;
    // The output name has the input's stem with .TXT; its absence shows nothing was written.
    EXPECT_EQ(folder.Read(std::string(name) + ".TXT"), "<missing>");
  }
}

}  // namespace
