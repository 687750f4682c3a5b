// kzmotion-cli's jump commands, run as a child process on real files.
#include <gtest/gtest.h>

#include <string>

#include "fakes/cli_run.h"
#include "fakes/temp_folder.h"
#include "formats/program_text.h"
#include "platform/text_encoding.h"

namespace kz::testing {
namespace {

class CliJumpTest : public ::testing::Test {
 protected:
  ProcessRun Run(const std::string& arguments) {
    // Each run reads a settings file inside the temporary folder, so runs never share settings
    // with the user's own.
    return RunCli({.settings = folder.Path("KZMotion.ini")}, arguments);
  }

  static std::string Block(const std::string& name) {
    // The block element uses CRLF line ends like the rest of a program file; type 2 is the kind
    // these tests name jumps after.
    return "<medit>\r\n\t<block name=\"" + name + "\" type=\"2\"/>\r\n</medit>\r\n";
  }
  static std::string Jump(const std::string& value) { return "<jump adr=\"" + value + "\"/>\r\n"; }
  // A loop: the count-down block at 0x78 and the check counter's jump to it.
  static std::string Program() {
    std::string out;
    AppendHeader(out);
    AppendCountDown(out);
    // The jump target 0x78 must equal the count-down block's offset, so a freshly built program
    // needs no repair.
    AppendCheckCounter(out, 0x78);
    AppendFinalLine(out);
    return out;
  }

  TempFolder folder;
};

TEST_F(CliJumpTest, RepairRewritesTheLoopInPlace) {
  const std::string program = Program();
  folder.Write("walk.KM4", program);
  const ProcessRun run = Run("repair-jumps " + folder.Path("walk.KM4"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output,
            "ジャンプアドレスは全て正しいため、モーションプログラムは書き換えませんでした。\n");
  EXPECT_EQ(folder.Read("walk.KM4"), program);

  // A blank line before the loop moves its count-down block by two bytes.
  std::string moved = program;
  // Two bytes inserted at offset 0x78 push the block to 0x7a (0x78 + 2), so the one repaired jump
  // must read 0x0000007a.
  moved.insert(0x78, "\r\n");
  folder.Write("walk.KM4", moved);
  const ProcessRun repaired = Run("repair-jumps " + folder.Path("walk.KM4"));
  EXPECT_EQ(repaired.exitCode, 0) << repaired.output;
  EXPECT_EQ(
      repaired.output,
      "モーションプログラムの書き換えに成功しました。\nジャンプアドレスを1ヶ所書き変えました。\n");
  EXPECT_NE(folder.Read("walk.KM4").find("0x0000007a"), std::string::npos);

  std::string header;
  AppendHeader(header);
  folder.Write("plain.KM4", header);
  // A header alone holds no jump at all, which exits 1 rather than reporting that nothing changed.
  const ProcessRun none = Run("repair-jumps " + folder.Path("plain.KM4"));
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_TRUE(none.output.starts_with("ジャンプアドレスが見つかりませんでした。")) << none.output;
}

TEST_F(CliJumpTest, ProgramToTextAndBackOverwritesOnlyWithYes) {
  const std::string program = Program();
  folder.Write("walk.KM4", program);
  // jumps-to-names writes walk.TXT beside walk.KM4, with the jump naming the count-down block
  // instead of giving its address.
  const ProcessRun toText = Run("jumps-to-names " + folder.Path("walk.KM4"));
  EXPECT_EQ(toText.exitCode, 0) << toText.output;
  EXPECT_NE(folder.Read("walk.TXT").find(Jump("KZMOTION COUNT DOWN")), std::string::npos);

  // Without --yes the overwrite question is answered no: exit 1, and walk.KM4 stays exactly as it
  // was.
  const ProcessRun refused = Run("names-to-jumps " + folder.Path("walk.TXT"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("このファイルを書き変えますか？\n-> いいえ"), std::string::npos)
      << refused.output;
  EXPECT_EQ(folder.Read("walk.KM4"), program);

  const ProcessRun back = Run("--yes names-to-jumps " + folder.Path("walk.TXT"));
  EXPECT_EQ(back.exitCode, 0) << back.output;
  const std::string end = "<wait size=\"1\" adr=\"0x0b43\"/>\r\n";
  // The round trip gives back the program, except that a type-5 block named with the
  // system-encoded end-of-program text is inserted just before the final wait line.
  EXPECT_EQ(folder.Read("walk.KM4"),
            program.substr(0, program.size() - end.size()) + "<medit>\r\n\t<block name=\"" +
                SystemText("プログラム終了") + "\" type=\"5\"/>\r\n</medit>\r\n" + end);
}

TEST_F(CliJumpTest, HexadecimalJumpsInATextAreNamesOnlyWithYes) {
  std::string text;
  AppendHeader(text);
  // The text holds block A, one jump already written in hexadecimal, and one jump by name.
  text += Block("A") + Jump("0x00000078") + Jump("A");
  folder.Write("hex.TXT", text);
  // Without --yes the hexadecimal jump is kept as an address, and the name A resolves to the same
  // address, 0x00000078.
  const ProcessRun kept = Run("names-to-jumps " + folder.Path("hex.TXT"));
  EXPECT_EQ(kept.exitCode, 0) << kept.output;
  std::string expected;
  AppendHeader(expected);
  expected += Block("A") + Jump("0x00000078") + Jump("0x00000078");
  EXPECT_EQ(folder.Read("hex.KM4"), expected);

  // With --yes the hexadecimal text is looked up as a block name instead; no block has that name,
  // so the run exits 1.
  const ProcessRun named = Run("--yes names-to-jumps " + folder.Path("hex.TXT"));
  EXPECT_EQ(named.exitCode, 1);
  EXPECT_NE(named.output.find("ブロック名[0x00000078]が見つかりませんでした"), std::string::npos)
      << named.output;
}

TEST_F(CliJumpTest, EachCommandTakesExactlyOneFile) {
  // For each of the three commands, no file or two files is a usage error (2), while a missing
  // file is a run failure (1).
  for (const char* command : {"repair-jumps", "jumps-to-names", "names-to-jumps"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Run(command).exitCode, 2);
    EXPECT_EQ(Run(std::string(command) + " a.KM4 b.KM4").exitCode, 2);
    EXPECT_EQ(Run(std::string(command) + " " + folder.Path("missing.KM4")).exitCode, 1);
  }
}

}  // namespace
}  // namespace kz::testing
