// The jump address tools: loop repair, program to text with block names,
// and text back to program; first on bytes, then the commands on real files.
#include "tools/jump_addresses.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "commands/jump_commands.h"
#include "fakes/editor_fixture.h"
#include "fakes/motion_pieces.h"
#include "fakes/scoped_env.h"
#include "formats/program_text.h"
#include "formats/program_writer.h"
#include "tools/block_table.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace std::string_literals;

// The wait line that closes a program. WithEndBlock assumes every program it gets ends with
// exactly these bytes, and the end-block tests aim jumps at where this line starts.
constexpr std::string_view kFinalLine = "<wait size=\"1\" adr=\"0x0b43\"/>\r\n";

// A block header as the text carries it: `<medit>`, a tab-indented block line with name and type,
// then `</medit>`, each line ending in CR LF. The name starts 23 bytes after `<medit>`: 7 for the
// tag, 2 for CR LF, 1 for the tab and 13 for the block line's opening before the name. The repair
// tests depend on that 23. Block("A") is 48 bytes long.
std::string Block(std::string_view name, std::string_view type = "2") {
  return "<medit>\r\n\t<block name=\"" + std::string(name) + "\" type=\"" + std::string(type) +
         "\"/>\r\n</medit>\r\n";
}

// A jump line. `value` goes in as given, so it may be a ten-byte address from JumpTarget or a
// block name. The value starts 11 bytes in, which JumpValues and the in-place edits below rely on.
// Jump(JumpTarget(n)) is 26 bytes long.
std::string Jump(std::string_view value) {
  return "<jump adr=\"" + std::string(value) + "\"/>\r\n";
}

// The block that a conversion to text puts before the final line.
std::string EndBlock() { return Block(SystemText("プログラム終了"), "5"); }

// `program` with the end block inserted before its final line.
std::string WithEndBlock(const std::string& program) {
  // The program must end with kFinalLine. `end` is where that line starts, and the end block goes
  // in at that point.
  const std::size_t end = program.size() - kFinalLine.size();
  return program.substr(0, end) + EndBlock() + program.substr(end);
}

// The header AppendHeader writes. A block placed right after it starts at 0x78, the address the
// tests below expect for block A.
std::string Header() {
  std::string out;
  AppendHeader(out);
  return out;
}

// The jump values of a text, in file order.
std::vector<std::string> JumpValues(const std::string& text) {
  // Values are taken in file order. Each value runs to the next double quote, or to the end of the
  // text when no quote follows, since substr then takes the rest.
  std::vector<std::string> values;
  for (std::size_t at = text.find("<jump adr=\""); at != std::string::npos;
       at = text.find("<jump adr=\"", at + 1)) {
    // 11 is the length of `<jump adr="`, so `start` is the value's first byte.
    const std::size_t start = at + 11;
    values.push_back(text.substr(start, text.find('"', start) - start));
  }
  return values;
}

// The block names of a text, in file order, found the same way JumpValues finds values.
std::vector<std::string> BlockNames(const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t at = text.find("<block name=\""); at != std::string::npos;
       at = text.find("<block name=\"", at + 1)) {
    // 13 is the length of `<block name="`.
    const std::size_t start = at + 13;
    names.push_back(text.substr(start, text.find('"', start) - start));
  }
  return names;
}

// A program as the writer makes it from `poses` poses. Without hold times
// and end wait every block name is unique (one WAIT, at the start).
std::string WrittenProgram(int poses, int loopCount, bool holdTimes = false) {
  // With endWait 0 there is no end wait block, and with hold times 0 there is no wait per pose.
  // The only WAIT is then the one at the start.
  Motion motion = NumberedMotion(poses);
  motion.loopCount = loopCount;
  motion.endWait = 0;
  if (!holdTimes)
    for (Pose& pose : motion.poses) pose.holdTime = 0;
  // A failed build is reported here, and the test goes on with an empty program.
  const auto program = BuildProgramText(motion, ProgramOptions{});
  EXPECT_TRUE(program.has_value());
  return program.value_or("");
}

// Two poses looped three times. The program holds one count-down loop with one jump back to it.
std::string LoopedProgram() { return WrittenProgram(2, 3); }

// The commands run with a window on a settings file in a temporary folder.
class JumpCommandsTest : public EditorFixture {
 protected:
  void SetUp() override { Start(); }

  // Arguments of the first shown message with `id`. When none was shown, the "<not shown>"
  // placeholder makes a matcher fail with a readable value.
  std::vector<std::string> ArgsOf(int id) const {
    for (const auto& entry : ui.shown)
      if (entry.id == id) return entry.args;
    return {"<not shown>"};
  }

  // Another name for `ui`. It is passed where the commands take their prompts, so what they show
  // lands in ui.shown and their questions take ui.answers.
  ScriptedUi& prompts = ui;
};

using Repair = LoopRepairResult::Outcome;
using ToNames = JumpsToNamesResult::Outcome;
using ToJumps = NamesToJumpsResult::Outcome;

// For texts whose values all are names: a question would be a fault.
HexJumpAnswer NeverAsked(std::string_view value) {
  // The failure is recorded, and Cancel is returned so the conversion stops rather than guesses.
  ADD_FAILURE() << "asked about " << value;
  return HexJumpAnswer::kCancel;
}

// The text converted to names and the program made from it again, both
// expected to succeed.
std::string ThereAndBack(const std::string& program, std::string* text = nullptr) {
  // Any text produced by the conversion to names must hold only names. A question from
  // BlockNamesToJumps therefore fails the test through NeverAsked.
  const JumpsToNamesResult named = JumpsToBlockNames(program);
  EXPECT_EQ(named.outcome, ToNames::kConverted);
  if (text) *text = named.text;
  const NamesToJumpsResult back = BlockNamesToJumps(named.text, NeverAsked);
  EXPECT_EQ(back.outcome, ToJumps::kConverted);
  // Both directions must count the same number of jumps.
  EXPECT_EQ(back.jumps, named.jumps);
  return back.program;
}

// --- Loop repair, on bytes -----------------------------------------------

TEST(JumpAddresses, RepairKeepsAnUneditedLoopAndFollowsAnInsertedLine) {
  const std::string program = LoopedProgram();
  // Repair works in place on a copy, so `program` stays as the written reference.
  std::string repaired = program;
  LoopRepairResult result = RepairLoopJumps(repaired);
  EXPECT_EQ(result.outcome, Repair::kAlreadyRight) << "nothing changed: it says so";
  EXPECT_EQ(result.changed, 0u);
  EXPECT_EQ(repaired, program);

  // A line inserted before the count-down block moves it; only the jump
  // back to it changes.
  const std::string line = "<wait data=\"5\"/>\r\n";
  // The offset of the count-down block's `<medit>`. Its name starts 23 bytes later, as Block lays
  // it out.
  const std::size_t countDown = program.find("KZMOTION COUNT DOWN") - 23;
  ASSERT_THAT(JumpValues(program), ElementsAre(JumpTarget(static_cast<std::uint32_t>(countDown))));
  std::string edited = program;
  // Inserted right after the header, so every block moves, the count-down block among them.
  edited.insert(Header().size(), line);
  std::string expected = edited;
  // The value starts 11 bytes into the first jump and is 10 bytes long, the size of a JumpTarget.
  // The expected value is moved by the inserted line's length.
  const std::size_t value = expected.find("<jump adr=\"") + 11;
  expected.replace(value, 10, JumpTarget(static_cast<std::uint32_t>(countDown + line.size())));
  result = RepairLoopJumps(edited);
  EXPECT_EQ(result.outcome, Repair::kRepaired);
  EXPECT_EQ(result.changed, 1u);
  EXPECT_EQ(edited, expected);

  // Of two loops only the second one's jump is wrong: one jump is reported.
  std::string twice = program + program;
  // The copy is appended as it is: its jump still aims at the first copy's count-down block. Only
  // that second jump must move, by program.size().
  result = RepairLoopJumps(twice);
  EXPECT_EQ(result.outcome, Repair::kRepaired);
  EXPECT_EQ(result.changed, 1u);
  EXPECT_THAT(JumpValues(twice),
              ElementsAre(JumpTarget(static_cast<std::uint32_t>(countDown)),
                          JumpTarget(static_cast<std::uint32_t>(program.size() + countDown))));
}

// --- Program to text and back, on bytes ----------------------------------

TEST(JumpAddresses, ProgramToTextAndBackAddsOnlyTheEndBlock) {
  const struct {
    const char* what;
    int loopCount;
    bool perPosture;
    bool synchronised;
    std::vector<std::string> named;  // the jumps' names in the text, in order
  } cases[] = {
      {"loop and synchronised start",
       2,
       false,
       true,
       {SystemText("ポーズ2"), SystemText("CHECK SYNCHRO ポーズ2"), "KZMOTION COUNT DOWN"}},
      {"posture dispatch",
       1,
       true,
       false,
       {"GROUND POSE MOTION", "CHAIR POSE MOTION", "KAZO POSE END", "KAZO POSE END"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Motion motion = NumberedMotion(2);
    motion.loopCount = c.loopCount;
    motion.endWait = 0;
    for (Pose& pose : motion.poses) pose.holdTime = 0;
    // A synchronised start with a start time adds a CHECK SYNCHRO block and a jump to it.
    if (c.synchronised) {
      motion.poses[1].flags |= kStartSynchronised;
      motion.poses[1].startTime = 30;
    }
    const std::string program = BuildProgramText(motion, {.perPosture = c.perPosture}).value_or("");
    const JumpsToNamesResult named = JumpsToBlockNames(program);
    ASSERT_EQ(named.outcome, ToNames::kConverted);
    EXPECT_EQ(named.jumps, c.named.size());
    EXPECT_THAT(JumpValues(named.text), ElementsAreArray(c.named));
    // The conversion to text adds the end block as the last block.
    EXPECT_EQ(BlockNames(named.text).back(), SystemText("プログラム終了"));

    const NamesToJumpsResult back = BlockNamesToJumps(named.text, NeverAsked);
    ASSERT_EQ(back.outcome, ToJumps::kConverted);
    // Converting back gives the original bytes plus only the end block, so every other address was
    // rebuilt to the same value.
    EXPECT_EQ(back.program, WithEndBlock(program));
    EXPECT_EQ(back.jumps, c.named.size());
  }
}

TEST(JumpAddresses, AJumpToTheProgramEndTargetsTheEndBlock) {
  // The end block takes the final line's place in the converted program.
  const auto end = static_cast<std::uint32_t>(Block("A").size() + Jump(JumpTarget(1)).size());
  const std::string program = Block("A") + Jump(JumpTarget(end)) + std::string(kFinalLine);
  std::string text;
  EXPECT_EQ(ThereAndBack(program, &text), WithEndBlock(program));
  EXPECT_EQ(text,
            Block("A") + Jump(SystemText("プログラム終了")) + EndBlock() + std::string(kFinalLine));
}

TEST(JumpAddresses, AProgramShorterThan38BytesEndsAtItsLength) {
  // No final line: the end lies at the program's length (0x1a), where this
  // jump aims.
  const JumpsToNamesResult shortOne = JumpsToBlockNames(Jump("0x0000001a"));
  EXPECT_EQ(shortOne.outcome, ToNames::kConverted);
  EXPECT_EQ(shortOne.text, Jump(SystemText("プログラム終了")) + EndBlock());

  // Only the final line: found from the first byte.
  const JumpsToNamesResult wait = JumpsToBlockNames(std::string(kFinalLine));
  EXPECT_EQ(wait.outcome, ToNames::kNoJumps);
  EXPECT_EQ(wait.text, kFinalLine) << "no jump: a plain copy";
}

TEST(JumpAddresses, DuplicateBlockNamesAreMadeUniqueInTheText) {
  const struct {
    std::string name;
    std::string secondBlock;  // as the text carries it
    std::string jumpName;
  } cases[] = {
      {"A", Block("B"), "B"},
      {"POSE9", Block("POSEA"), "POSEA"},
      {"z", Block("1"), "1"},
      // A quote would end the name early: "!" steps over it.
      {"GO!", Block("GO#"), "GO#"},
      // An empty name becomes "0", then "1"; its closing quote moves over
      // the blank after it, so the text keeps its length.
      {"", "<medit>\r\n\t<block name=\"1\"type=\"2\"/>\r\n</medit>\r\n", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string first = Block(c.name);
    // The offset of the second block's `<medit>`, the address the jump aims at before and after
    // the round trip.
    const auto second = static_cast<std::uint32_t>(Header().size() + first.size());
    const std::string program =
        Header() + first + Block(c.name) + Jump(JumpTarget(second)) + std::string(kFinalLine);
    std::string text;
    const std::string back = ThereAndBack(program, &text);
    // The text differs from the program only by the renamed block, the jump's name and the end
    // block.
    EXPECT_EQ(text, WithEndBlock(Header() + first + c.secondBlock + Jump(c.jumpName) +
                                 std::string(kFinalLine)));
    // The rename lives only in the text. Back in program form, the jump still aims at the second
    // block's offset.
    EXPECT_THAT(JumpValues(back), ElementsAre(JumpTarget(second)));
  }
}

TEST(CollectBlocksTest, ARenamedEmptyNameAtTheVeryEndKeepsTheTextsLength) {
  // The second empty name must be renamed, but its closing quote is the
  // text's last byte (or missing): there is nothing after it to move over.
  const std::string first = "<medit>\r\n\t<block name=\"\" type=\"0\"/>\r\n</medit>\r\n";
  // `tail` is either the closing quote as the text's last byte or nothing at all. In both cases
  // the rename has no blank after it to take over.
  for (const std::string tail : {"\"", ""}) {
    SCOPED_TRACE(tail);
    std::string program = first + "<medit>\r\n\t<block name=\"" + tail;
    const std::string before = program;
    BlockTable table;
    CollectBlocks(program, table);
    // The rename must not change the text's length, so the offsets of everything already collected
    // stay valid.
    EXPECT_EQ(program.size(), before.size());
    EXPECT_EQ(program.substr(0, first.size()), first);
    // The renamed empty name is the table's third entry.
    ASSERT_EQ(table.entries().size(), 3u);
    EXPECT_EQ(table.entries()[2].name, "1");
  }
}

TEST(JumpAddresses, AWaitAfterEveryOfManyPosesStillGetsAUniqueName) {
  // More WAIT blocks than the last byte alone can tell apart.
  const std::string program = WrittenProgram(100, 2, true);
  std::string text;
  const std::string back = ThereAndBack(program, &text);
  const std::vector<std::string> names = BlockNames(text);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  std::vector<std::string> waits;
  std::copy_if(names.begin(), names.end(), std::back_inserter(waits),
               [](const std::string& name) { return name.starts_with("WA"); });
  ASSERT_EQ(waits.size(), 101u) << "the start wait and one per pose";
  // The second WAIT gets the first rename, with its last byte stepped. The 67th still differs in
  // the last byte only, and the 68th steps the byte before it.
  EXPECT_EQ(waits[1], "WAIU");
  EXPECT_EQ(waits[66], "WAIS") << "the last byte has taken its 67 values";
  EXPECT_EQ(waits[67], "WAJT") << "then the byte before it takes a step";

  // Renames keep each name's length, so only the end block adds bytes, and every address comes
  // back as written.
  EXPECT_EQ(back.size(), program.size() + EndBlock().size());
  EXPECT_EQ(JumpValues(back), JumpValues(program));
}

TEST(JumpsToBlockNamesTest, WhatIsNoProgramTextIsRefused) {
  // The `s` suffix keeps the NUL inside the second string, and that NUL alone makes the text no
  // program text.
  for (const std::string& bytes : {"plain words"s, "<jump adr=\"A\0\"/>"s}) {
    SCOPED_TRACE(bytes);
    const JumpsToNamesResult result = JumpsToBlockNames(bytes);
    EXPECT_EQ(result.outcome, ToNames::kNotProgramText);
    EXPECT_EQ(result.text, "");
  }
}

// 2 MiB of block heads on one line, none of them closed: every such name runs
// on to the end of the text and matches no jump, and the one whose name is
// the text's last bytes is still found.
TEST(JumpAddresses, ThousandsOfOpenBlockHeadsOnOneLine) {
  std::string heads;
  while (heads.size() < (2u << 20)) heads += "<medit>\t<block name=_";
  const std::string text =
      Header() + Block("A") + Jump("A") + Jump("B") + heads + "<medit>\r\n\t<block name=\"B";
  const NamesToJumpsResult result = BlockNamesToJumps(text, NeverAsked);
  ASSERT_EQ(result.outcome, ToJumps::kConverted);
  EXPECT_EQ(result.jumps, 2u);
  // Both names grow into ten-byte addresses: the last header moves by 18.
  const std::string lastBlock = "<medit>\r\n\t<block name=\"B";
  // Both named jumps grow from one byte to a ten-byte address, 9 bytes each, 18 in all. The last
  // header's `<medit>` started at text.size() - lastBlock.size() before the growth.
  const std::size_t lastHeader = text.size() - lastBlock.size() + 18;
  const std::string expected = Header() + Block("A") + Jump("0x00000078") +
                               Jump(JumpTarget(static_cast<std::uint32_t>(lastHeader))) + heads +
                               lastBlock;
  // A plain boolean check, so a failure does not print both 2 MiB strings.
  EXPECT_TRUE(result.program == expected) << "(2 MiB not shown)";
}

// --- The commands, on files ----------------------------------------------

TEST_F(JumpCommandsTest, TheRepairCommandPatchesTheFileInPlaceAndSaysWhatChanged) {
  const std::string program = LoopedProgram();
  const std::string path = folder.Write("walk.KM4", program);
  // Nothing to change: the file keeps its bytes, and an information box says so.
  EXPECT_TRUE(RepairLoopCounterJumps(path, prompts));
  EXPECT_EQ(folder.Read("walk.KM4"), program);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgJumpsAlreadyRight));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kInformation);
  ui.shown.clear();

  // A blank line in front moves the count-down block; a second name of the
  // file sees the repair, since the file itself is patched.
  std::string moved = "\r\n" + program;
  folder.Write("walk.KM4", moved);
  // A second name for the same file. It shows the repair writes into the existing file rather than
  // replacing it.
  std::filesystem::create_hard_link(path, folder.Path("link.KM4"));
  // The in-memory repair gives the bytes the command must write.
  ASSERT_EQ(RepairLoopJumps(moved).outcome, Repair::kRepaired);
  EXPECT_TRUE(RepairLoopCounterJumps(path, prompts));
  EXPECT_EQ(folder.Read("walk.KM4"), moved);
  EXPECT_EQ(folder.Read("link.KM4"), moved);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgJumpsRewritten));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kInformation);
  EXPECT_THAT(ui.shown[0].args, ElementsAre("1"));
}

TEST_F(JumpCommandsTest, RepairRefusesWhatItCannotMatchAndWritesNothing) {
  const std::string loop = LoopedProgram();
  std::string shiftedName = loop;
  // A space after the tab moves the count-down name to 24 bytes behind its `<medit>`.
  shiftedName.replace(shiftedName.find("\t<block name=\"KZMOTION COUNT DOWN"), 1, "\t ");
  std::string badValue = loop;
  // 13 is the offset of the third byte of the first jump value, the digit after "0x". A '1' there
  // means the value no longer starts with "0x0".
  badValue.replace(badValue.find("<jump adr=\"0x0") + 13, 1, "1");
  const std::string countDown = Block("KZMOTION COUNT DOWN");
  const std::string check = Block("KZMOTION CHECK COUNTER", "1");
  const struct {
    const char* what;
    std::string program;
    int message;
  } cases[] = {
      {"no loop", WrittenProgram(2, 1), kMsgNoJumpAddress},
      {"count-down name not 23 bytes behind its <medit>", shiftedName, kMsgProgramWrong},
      {"count-down name at the very start", "KZMOTION COUNT DOWN", kMsgProgramWrong},
      {"no check counter", countDown + std::string(kFinalLine), kMsgProgramWrong},
      {"check counter without a jump", countDown + check + std::string(kFinalLine),
       kMsgProgramWrong},
      {"jump value not 0x0...", badValue, kMsgProgramWrong},
      {"jump value cut short by the end of the file", countDown + check + "<jump adr=\"0x0",
       kMsgProgramWrong},
      {"empty file", "", kMsgProgramReadFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An unreadable file has no bytes for RepairLoopJumps. Every other row also checks the byte
    // function's outcome for the same input.
    if (c.message != kMsgProgramReadFailed) {
      std::string bytes = c.program;
      EXPECT_EQ(RepairLoopJumps(bytes).outcome,
                c.message == kMsgNoJumpAddress ? Repair::kNoLoop : Repair::kWrong);
    }
    ui.shown.clear();
    const std::string path = folder.Write("edited.KM4", c.program);
    EXPECT_FALSE(RepairLoopCounterJumps(path, prompts));
    EXPECT_THAT(ui.shownIds(), ElementsAre(c.message));
    EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
    // A refused repair leaves the file byte for byte as it was.
    EXPECT_EQ(folder.Read("edited.KM4"), c.program);
  }
  ui.shown.clear();
  EXPECT_FALSE(RepairLoopCounterJumps(folder.Path("missing.KM4"), prompts));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgProgramReadFailed));
}

TEST_F(JumpCommandsTest, TheConversionCommandsWriteBesideTheirFileAndSayWhatTheyDid) {
  const std::string program = WrittenProgram(2, 2);
  folder.Write("loop.KM4", program);
  ASSERT_TRUE(ConvertJumpsToBlockNames(folder.Path("loop.KM4"), prompts));
  EXPECT_EQ(folder.Read("loop.TXT"), JumpsToBlockNames(program).text);
  // loop.KM4 already exists as the first command's input, so writing it back asks first.
  ui.answers = {Button::kYes};  // the program exists
  ASSERT_TRUE(ConvertBlockNamesToJumps(folder.Path("loop.TXT"), prompts));
  EXPECT_EQ(folder.Read("loop.KM4"), WithEndBlock(program));
  EXPECT_THAT(ui.shownIds(),
              ElementsAre(kMsgJumpsRewritten, kMsgProgramExists, kMsgJumpsRewritten));
  for (const int i : {0, 2}) {
    EXPECT_EQ(ui.shown[static_cast<std::size_t>(i)].kind, BoxKind::kInformation);
    EXPECT_THAT(ui.shown[static_cast<std::size_t>(i)].args, ElementsAre("1"));
  }

  ui.shown.clear();
  folder.Write("wait.KM4", std::string(kFinalLine));
  EXPECT_TRUE(ConvertJumpsToBlockNames(folder.Path("wait.KM4"), prompts));
  EXPECT_EQ(folder.Read("wait.TXT"), kFinalLine) << "no jump: a plain copy";
  // The first two messages are the earlier no-jump copy's and this refusal's, since ui.shown was
  // cleared before both.
  const std::string data = folder.Write("data.KM4", "plain words");
  EXPECT_FALSE(ConvertJumpsToBlockNames(data, prompts));
  // folder.Read gives "<missing>" for an absent file: nothing was written beside the refused
  // input.
  EXPECT_EQ(folder.Read("data.TXT"), "<missing>");
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgNoBinaryJump, kMsgNotAProgramText));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
  EXPECT_EQ(ui.shown[1].kind, BoxKind::kExclamation);
  EXPECT_THAT(ui.shown[1].args, ElementsAre(data));
}

TEST_F(JumpCommandsTest, ProgramToTextFailuresLeaveAnEarlierTextAsItWas) {
  const std::string body = Header() + Block("A");  // block A at 0x78
  const struct {
    const char* what;
    std::string program;
    int message;
    std::string argument;
  } cases[] = {
      {"upper-case digits", body + Jump("0x000000A8") + std::string(kFinalLine),
       kMsgJumpTargetWrong, "0x000000A8"},
      {"value cut short", body + "<jump adr=\"0x0000", kMsgJumpTargetWrong, "0x0000"},
      {"no block there", body + Jump("0x00000079") + Jump("0x00000078") + Jump("0x00000005"),
       kMsgJumpBlockNotFound, "0x00000079"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.shown.clear();
    folder.Write("bad.KM4", c.program);
    folder.Write("bad.TXT", "earlier text");
    // Yes answers the question about replacing the existing text. The conversion still fails, and
    // the text stays.
    ui.answers = {Button::kYes};
    EXPECT_FALSE(ConvertJumpsToBlockNames(folder.Path("bad.KM4"), prompts));
    EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgTextExists, c.message));
    EXPECT_EQ(ui.shown[1].kind, BoxKind::kError);
    EXPECT_THAT(ui.shown[1].args, ElementsAre(c.argument));
    EXPECT_EQ(folder.Read("bad.TXT"), "earlier text");
  }

  ui.shown.clear();
  folder.Write("good.KM4", body + Jump("0x00000078") + std::string(kFinalLine));
  folder.Write("good.TXT", "kept");
  // No at the replace question stops before anything is written.
  ui.answers = {Button::kNo};
  EXPECT_FALSE(ConvertJumpsToBlockNames(folder.Path("good.KM4"), prompts));
  EXPECT_EQ(folder.Read("good.TXT"), "kept");
  // empty.TXT does not exist, so no replace question comes before the read failure.
  folder.Write("empty.KM4", "");
  EXPECT_FALSE(ConvertJumpsToBlockNames(folder.Path("empty.KM4"), prompts));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgTextExists, kMsgProgramReadFailed));
  EXPECT_EQ(folder.Read("empty.TXT"), "<missing>");
}

TEST_F(JumpCommandsTest, OutputsTakeTheExtensionOfTheirFileNameOnly) {
  const std::string program = Header() + Block("A") + Jump("0x00000078") + std::string(kFinalLine);
  const std::string text = Header() + Block("A") + Jump("A") + std::string(kFinalLine);
  // A folder whose name holds a dot, so only the file name's own extension may be replaced.
  std::filesystem::create_directory(folder.Path("my.motions"));
  const struct {
    bool toText;
    const char* input;
    const char* output;
  } cases[] = {
      {true, "walk", "walk.TXT"},
      {true, "my.motions/walk", "my.motions/walk.TXT"},
      {true, "my.motions/walk.km4", "my.motions/walk.TXT"},
      {false, "notes", "notes.KM4"},
      {false, "my.motions/notes", "my.motions/notes.KM4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string path = folder.Write(c.input, c.toText ? program : text);
    ui.answers = {Button::kYes};
    EXPECT_TRUE(c.toText ? ConvertJumpsToBlockNames(path, prompts)
                         : ConvertBlockNamesToJumps(path, prompts));
    // Converting to text adds the end block. Converting a text back adds nothing, so the expected
    // program carries none.
    EXPECT_EQ(folder.Read(c.output), c.toText ? WithEndBlock(text) : program);
  }
}

TEST_F(JumpCommandsTest, ATextWith1024NamedJumpsConvertsAndOneMoreIsRefused) {
  const std::string body = Header() + Block("A");  // block A at 0x78
  std::string jumps;
  std::string addresses;
  for (int i = 0; i < 1024; ++i) {
    jumps += Jump("A");
    addresses += Jump("0x00000078");
  }
  folder.Write("full.TXT", body + jumps + std::string(kFinalLine));
  // 1024 named jumps is the most the conversion takes. All of them resolve to block A at 0x78.
  ASSERT_TRUE(ConvertBlockNamesToJumps(folder.Path("full.TXT"), prompts));
  EXPECT_EQ(folder.Read("full.KM4"), body + addresses + std::string(kFinalLine));
  EXPECT_THAT(ArgsOf(kMsgJumpsRewritten), ElementsAre("1024"));

  ui.shown.clear();
  folder.Write("over.TXT", body + jumps + Jump("A") + std::string(kFinalLine));
  EXPECT_FALSE(ConvertBlockNamesToJumps(folder.Path("over.TXT"), prompts));
  // The limit has its own message, then the general failure, and no program is written.
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgTooManyJumps, kMsgJumpsAndBlocksWrong));
  EXPECT_EQ(ui.shown[1].kind, BoxKind::kError);
  EXPECT_EQ(folder.Read("over.KM4"), "<missing>");
}

TEST_F(JumpCommandsTest, TheThreeAnswersToAHexadecimalJump) {
  // Block A at 0x78; two jumps still hexadecimal around a named one.
  const std::string body = Header() + Block("A");
  // Two hexadecimal values around a named jump, so a No answer is asked again at the second value.
  const std::string text = body + Jump("0x00000078") + Jump("A") + Jump("0x00000078");
  const struct {
    const char* what;
    std::vector<Button> answers;
    std::vector<int> shown;
    std::string program;  // "<missing>" when nothing is written
  } cases[] = {
      {"No keeps each as it is and asks again",
       {Button::kNo, Button::kNo},
       {kMsgJumpStillHexadecimal, kMsgJumpStillHexadecimal, kMsgJumpsRewritten},
       body + Jump("0x00000078") + Jump("0x00000078") + Jump("0x00000078")},
      {"Yes takes it and all later values as names",
       {Button::kYes},
       {kMsgJumpStillHexadecimal, kMsgBlockNameNotFound, kMsgJumpsAndBlocksWrong},
       "<missing>"},
      {"Cancel ends the run",
       {Button::kCancel},
       {kMsgJumpStillHexadecimal, kMsgJumpsAndBlocksWrong},
       "<missing>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.shown.clear();
    // The earlier row may have written the program. It is removed so "<missing>" checks this row
    // alone.
    std::filesystem::remove(folder.Path("hex.KM4"));
    folder.Write("hex.TXT", text);
    ui.answers.assign(c.answers.begin(), c.answers.end());
    // A command succeeds exactly when it writes a program.
    EXPECT_EQ(ConvertBlockNamesToJumps(folder.Path("hex.TXT"), prompts), c.program != "<missing>");
    EXPECT_EQ(ui.shownIds(), c.shown);
    EXPECT_EQ(ui.shown[0].kind, BoxKind::kYesNoCancelExclamation);
    EXPECT_THAT(ui.shown[0].args, ElementsAre("0x00000078"));
    EXPECT_EQ(folder.Read("hex.KM4"), c.program);
  }
}

TEST_F(JumpCommandsTest, NamesThatDoNotMatchExactlyOneSoundBlockWriteNothing) {
  const std::string a = Header() + Block("A");
  const std::string end(kFinalLine);
  // A <block name= line whose <medit> lies more than 16 bytes before it.
  const std::string broken =
      "<medit>\r\n\r\n\r\n\r\n\r\n\r\n\r\n\t<block name=\"B\"/>\r\n</medit>\r\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<int> shown;
    std::string argument;  // of the first message
  } cases[] = {
      {"defined twice",
       a + Block("A") + Jump("A") + end,
       {kMsgDuplicateBlockName, kMsgJumpsAndBlocksWrong},
       "A"},
      {"defined nowhere",
       a + Jump("B") + end,
       {kMsgBlockNameNotFound, kMsgJumpsAndBlocksWrong},
       "B"},
      {"a broken header after the name",
       a + broken + Jump("A") + end,
       {kMsgJumpsAndBlocksWrong},
       ""},
      {"the name only behind a broken header",
       a + broken + Block("C") + Jump("C") + end,
       {kMsgBlockNameNotFound, kMsgJumpsAndBlocksWrong},
       "C"},
      {"the second definition behind a broken header",
       a + broken + Block("A") + Jump("A") + end,
       {kMsgJumpsAndBlocksWrong},
       ""},
      {"no closing quote", a + "<jump adr=\"A", {kMsgJumpsAndBlocksWrong}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.shown.clear();
    folder.Write("wrong.TXT", c.text);
    EXPECT_FALSE(ConvertBlockNamesToJumps(folder.Path("wrong.TXT"), prompts));
    EXPECT_EQ(ui.shownIds(), c.shown);
    for (const auto& entry : ui.shown) EXPECT_EQ(entry.kind, BoxKind::kError);
    // Rows with no argument show only the general failure, which carries none.
    if (!c.argument.empty()) {
      EXPECT_THAT(ui.shown[0].args, ElementsAre(c.argument));
    }
    EXPECT_EQ(folder.Read("wrong.KM4"), "<missing>");
  }
}

TEST_F(JumpCommandsTest, TextToProgramAsksBeforeReplacingAndReportsWhatFails) {
  const std::string text = Header() + Block("A") + Jump("A") + std::string(kFinalLine);
  folder.Write("walk.TXT", text);
  folder.Write("walk.KM4", "earlier program");
  // No keeps the existing program. The same question is asked again for the Yes that follows.
  ui.answers = {Button::kNo};
  EXPECT_FALSE(ConvertBlockNamesToJumps(folder.Path("walk.TXT"), prompts));
  EXPECT_EQ(folder.Read("walk.KM4"), "earlier program");
  ui.answers = {Button::kYes};
  EXPECT_TRUE(ConvertBlockNamesToJumps(folder.Path("walk.TXT"), prompts));
  EXPECT_EQ(folder.Read("walk.KM4"),
            Header() + Block("A") + Jump("0x00000078") + std::string(kFinalLine));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgProgramExists, kMsgProgramExists, kMsgJumpsRewritten));

  ui.shown.clear();
  // A text with no jump at all gives kMsgNoJumpAddress and writes nothing.
  folder.Write("plain.TXT", Header() + Block("A") + std::string(kFinalLine));
  EXPECT_FALSE(ConvertBlockNamesToJumps(folder.Path("plain.TXT"), prompts));
  // An empty text and a missing one both give kMsgTextReadFailed.
  folder.Write("empty.TXT", "");
  EXPECT_FALSE(ConvertBlockNamesToJumps(folder.Path("empty.TXT"), prompts));
  EXPECT_FALSE(ConvertBlockNamesToJumps(folder.Path("missing.TXT"), prompts));
  // The program's place is taken by a folder: the write fails.
  folder.Write("blocked.TXT", text);
  // A folder in the program's place makes the final write fail after a successful conversion.
  std::filesystem::create_directory(folder.Path("blocked.KM4"));
  EXPECT_FALSE(ConvertBlockNamesToJumps(folder.Path("blocked.TXT"), prompts));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgNoJumpAddress, kMsgTextReadFailed, kMsgTextReadFailed,
                                         kMsgProgramWriteFailed));
  EXPECT_EQ(ui.shown.back().kind, BoxKind::kError);
}

// --- The main window's command -------------------------------------------

TEST_F(JumpCommandsTest, TheDialogStartsFromTheLastPath) {
  // HOME points into the test folder, so the empty-path row knows its initial name.
  const ScopedEnv home("HOME", folder.Path("home"));
  // Filters come as label and pattern pairs separated by '|' and closed by "||". The last path's
  // extension chooses which pair comes first.
  const std::string kProgramsFirst = "プログラム(KM4)|*.KM4|テキスト|*.txt||";
  const std::string kTextsFirst = "テキスト|*.txt|プログラム(KM4)|*.KM4||";
  const struct {
    const char* what;
    std::string ini;  // the last path
    std::string extension;
    std::string filter;
    std::string initialName;
  } cases[] = {
      {"none yet: a new motion starts at home", "", "KM4", kProgramsFirst,
       folder.Path("home") + "/"},
      {"a text", "/d/walk.txt", "TXT", kTextsFirst, "/d/walk"},
      {"a program", "/d/walk.KM4", "KM4", kProgramsFirst, "/d/walk"},
      {"one byte", "T", "KM4", kProgramsFirst, "T"},
      {"a dotted folder", "/d/x.y/walk", "KM4", kProgramsFirst, "/d/x.y/walk"},
      // Settings in Shift_JIS: the last byte is "t", but it belongs to the
      // two-byte "フ", which the path holds in UTF-8.
      {"a two-byte last character", SystemText("/d/フ"), "KM4", kProgramsFirst, "/d/フ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts a fresh window on its own settings file, with the last path under [POSE]
    // PATH.
    WriteSettings(c.ini.empty() ? "" : "[POSE]\nPATH=" + c.ini + "\n");
    Start();
    ui.fileRequests.clear();
    ui.fileAnswers = {std::nullopt};
    // The option is set before the dialog opens. Cancel must leave it as it was.
    document->jumpsToBlockNames = 1;
    AdjustJumpAddresses(*document, editor);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    const FileDialogRequest& request = ui.fileRequests[0];
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.defaultExtension, c.extension);
    EXPECT_EQ(request.filter, SystemText(c.filter));
    // The initial name is the last path without its extension. A dot in a folder name is not taken
    // as one, and neither is a byte inside a two-byte character.
    EXPECT_EQ(request.initialName, c.initialName);
    EXPECT_EQ(request.optionText,
              SystemText("プログラムのジャンプ先をブロック名に変換する(テキストファイルに出力)"));
    EXPECT_TRUE(request.optionChecked);
    EXPECT_EQ(document->jumpsToBlockNames, 1) << "Cancel keeps the option";
    EXPECT_TRUE(ui.shown.empty());
  }
  // The settings file still holds the last row's path: none of the cancelled dialogs wrote to it.
  EXPECT_EQ(folder.Read("KZMotion.ini"), "[POSE]\nPATH=" + SystemText("/d/フ") + "\n")
      << "a cancelled choice is not remembered";
}

TEST_F(JumpCommandsTest, TheFileAndTheOptionChooseTheOperation) {
  const std::string program = LoopedProgram();
  folder.Write("walk.km4", program);
  // Runs the main window's command once, with the dialog answering `name` and the option.
  const auto run = [&](const std::string& name, bool option) {
    ui.shown.clear();
    ui.fileAnswers = {FileDialogAnswer{folder.Path(name), option}};
    // Writing a program opens the dry run dialog, and this closes it with OK.
    ui.modalCommands = {kIdOk};  // the dry run of a program it wrote
    AdjustJumpAddresses(*document, editor);
  };

  // The option on, with a program chosen: it is converted to a text beside it, and the path is
  // remembered.
  run("walk.km4", true);
  EXPECT_EQ(document->jumpsToBlockNames, 1);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgJumpsRewritten));
  EXPECT_NE(folder.Read("walk.TXT"), "<missing>") << "converted to a text";
  EXPECT_EQ(document->settings().ReadText("POSE", "PATH", "", 260), folder.Path("walk.km4"));

  // The option on, with a text chosen: it is converted back to a program. The next dialog starts
  // from the text, so its default extension is KM4.
  run("walk.TXT", true);
  EXPECT_TRUE(ui.fileRequests.back().optionChecked) << "the option is kept for the next run";
  EXPECT_EQ(ui.fileRequests.back().defaultExtension, "KM4");
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgJumpsRewritten));
  EXPECT_EQ(folder.Read("walk.KM4"), WithEndBlock(program)) << "converted back, beside the text";

  // The option off: the loop repair runs, the option is cleared, and the file already matches. The
  // dialog's default extension follows the remembered text path.
  run("walk.km4", false);
  EXPECT_EQ(document->jumpsToBlockNames, 0);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgJumpsAlreadyRight)) << "the loop repair ran";
  EXPECT_EQ(folder.Read("walk.km4"), program);
  EXPECT_EQ(ui.fileRequests.back().defaultExtension, "TXT") << "the last path was the text";
}

}  // namespace
}  // namespace kz::testing
