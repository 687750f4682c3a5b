// Programs made to run long or to keep much, text and binary: each dry run
// stops within its bounds, counting every operation it runs, and keeps a
// few times the program's bytes at most.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/binary_image.h"
#include "formats/binary_program.h"
#include "robot/binary_program_run.h"
#include "robot/text_program_run.h"
#include "robot/text_statements.h"

namespace kz::testing {
namespace {

// A program that runs one calculation of many operations 50 times, text or
// binary, and the steps that takes when each operation is one.
struct LoopingProgram {
  std::string name;
  std::string bytes;
  bool binary = false;
  std::int64_t steps = 0;
};

constexpr int kPasses = 50;

// The counter at 0x0f00 set to 50, then a calculation that reads and writes
// it `pairs` times, counts it down and jumps back to itself until it is 0.
LoopingProgram TextLoop(int pairs) {
  const std::string set =
      "<mem_w size=\"2\" adr=\"0x0f00\">" + std::to_string(kPasses) + "</mem_w>\r\n";
  std::string calc = "<calc>\r\n";
  for (int i = 0; i < pairs; ++i)
    calc += "\t<mem_r size=\"2\" adr=\"0x0f00\"/>\r\n\t<mem_w size=\"2\" adr=\"0x0f00\"/>\r\n";
  calc +=
      "\t<mem_r size=\"2\" adr=\"0x0f00\"/>\r\n\t<const data=\"1\"/>\r\n\t<sub/>\r\n"
      "\t<mem_w size=\"2\" adr=\"0x0f00\"/>\r\n"
      "\t<mem_r size=\"2\" adr=\"0x0f00\"/>\r\n\t<ne/>\r\n\t<jump adr=\"" +
      std::to_string(set.size()) + "\"/>\r\n</calc>\r\n";
  // The store, then each pass: the calculation and its operations.
  return {"text", set + calc, false, 1 + kPasses * (1 + 2 * pairs + 7)};
}

// The same in a new image: the counter set, a calculation counting it down,
// and one that subtracts `pairs` zeros from it and jumps back while it is not
// 0; then the end.
LoopingProgram BinaryLoop(int pairs) {
  std::string image = Bytes({0x90, 0xF0, 0x0E, 0, 0, 2, kPasses, 0});
  const std::string countDown =
      Bytes({0xC0, 0xC9, 0xF0, 0x0E, 0, 0, 0xC4, 1, 0, 0, 0, 0xD1, 0xCD, 0xF0, 0x0E, 0, 0});
  const std::uint32_t loop = kDirectExecBase + static_cast<std::uint32_t>(image.size());
  image += countDown + Bytes({0xC0, 0xC9, 0xF0, 0x0E, 0, 0});
  for (int i = 0; i < pairs; ++i) image += Bytes({0xC4, 0, 0, 0, 0, 0xD1});
  image += Bytes({0xDA, 0xE0, static_cast<int>(loop & 0xFF), static_cast<int>(loop >> 8 & 0xFF),
                  static_cast<int>(loop >> 16 & 0xFF), static_cast<int>(loop >> 24)});
  image += Bytes({0x83, 0, 0, 0, 0, 0, 0, 0});
  // The store and the end; each pass: 1 + 4 counting down, 1 + 1 + 2 pairs
  // + 2 checking.
  return {"binary", image, true, 2 + kPasses * (5 + 4 + 2 * pairs)};
}

TEST(DryRunBounds, EveryOperationOfALoopingCalculationIsAStep) {
  for (const LoopingProgram& loop : {TextLoop(1000), BinaryLoop(1000)}) {
    const DryRun run = loop.binary ? RunBinaryProgram(loop.bytes, kDirectExecBase, kDirectExecBase)
                                   : RunProgramText(loop.bytes, Posture::kStanding);
    ASSERT_FALSE(run.error) << loop.name << ": " << DryRunErrorText(*run.error);
    // The step limit therefore bounds the operations too.
    EXPECT_EQ(run.steps, loop.steps) << loop.name;
  }
}

// A calculation that writes `value` as `size` bytes at `address`.
std::string Written(const std::string& address, int size, const std::string& value) {
  return "<calc>\n<const data=\"" + value + "\"/>\n<mem_w size=\"" + std::to_string(size) +
         "\" adr=\"" + address + "\"/>\n</calc>\n";
}
// A calculation that moves in the time read from `address`.
std::string MoveFor(const std::string& address) {
  return "<calc>\n<mem_r size=\"2\" adr=\"" + address +
         "\"/>\n<mem_w size=\"2\" adr=\"0x0b00\"/>\n</calc>\n";
}

TEST(DryRunBounds, MemoryAboveTheFirst64KiBKeepsWhatWasStoredUpToItsLimit) {
  // 0x00010002 across the edge of the first 64 KiB, read back from both
  // sides, then memory never written.
  const std::string edge =
      Written("0xfffe", 4, "65538") + MoveFor("0x10000") + MoveFor("0xfffe") + MoveFor("0x123456");
  const DryRun run = RunProgramText(edge, Posture::kStanding);
  ASSERT_FALSE(run.error) << DryRunErrorText(*run.error);
  std::vector<int> travels;
  for (const RobotEvent& move : run.events) travels.push_back(move.travel);
  EXPECT_EQ(travels, (std::vector<int>{1, 2, 0}));

  // A store of the whole limit, then one byte more elsewhere.
  std::string all = "<mem_w size=\"4\" adr=\"0x10000\">";
  for (std::size_t i = 0; i + 1 < kDryRunHighMemoryLimit / 4; ++i) all += "0,";
  all += "0</mem_w>\n";
  const std::string oneMore = Written("0x10000000", 1, "1");
  EXPECT_FALSE(RunProgramText(all, Posture::kStanding).error);
  const DryRun over = RunProgramText(all + oneMore, Posture::kStanding);
  ASSERT_TRUE(over.error);
  EXPECT_EQ(over.error->fault, DryRunFault::kMemoryLimit) << DryRunErrorText(*over.error);
  EXPECT_EQ(over.error->offset, all.size() + oneMore.find("<mem_w"));
}

std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string text;
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

TEST(DryRunBounds, AProgramTextKeepsAFewTimesItsBytesAtMost) {
  constexpr std::size_t kBytes = 1 << 18;
  struct Case {
    std::string name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"blank lines", std::string(kBytes, '\n')},
      {"blank lines with CR LF", Repeated("\r\n", kBytes)},
      {"lines not understood", Repeated("x\n", kBytes)},
      {"empty calculations between blank lines", Repeated("<calc>\n</calc>\n\n", kBytes)},
      {"short operations", "<calc>\n" + Repeated("<eq/>\n", kBytes) + "</calc>\n"},
      {"a long store",
       "<mem_w size=\"4\" adr=\"0x0f00\">" + Repeated("0,", kBytes) + "0</mem_w>\n"},
      {"jumps", Repeated("<jump adr=\"0\"/>\n", kBytes)},
      {"blocks", Repeated("<block name=\"\"/>\n", kBytes)},
  };
  for (const Case& c : cases) {
    const TextStatements statements = ParseTextStatements(c.text);
    EXPECT_LE(statements.KeptBytes(), 3 * c.text.size()) << c.name;
  }
}

}  // namespace
}  // namespace kz::testing
