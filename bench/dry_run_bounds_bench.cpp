#include "bench/dry_run_bounds_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "formats/binary_program.h"
#include "robot/binary_program_run.h"
#include "robot/program_to_run.h"
#include "robot/text_program_run.h"
#include "robot/text_statements.h"

namespace {

// The most a program file may hold for the dry run (ReadProgramFile).
constexpr std::size_t kLargest = 16u << 20;

std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string out;
  out.reserve(bytes);
  while (out.size() + piece.size() <= bytes) out += piece;
  return out;
}

std::string Address(std::uint32_t value, bool hex = true) {
  char text[16];
  std::snprintf(text, sizeof text, hex ? "0x%08x" : "%u", value);
  return text;
}

// An instruction of the binary form: its opcode, then a 4-byte number.
std::string Instruction(char opcode, std::uint32_t number) {
  std::string out(1, opcode);
  for (int i = 0; i < 4; ++i) out += static_cast<char>(number >> (8 * i));
  return out;
}

// One loop through `length` of `count` places, in a random order from place
// 0: the place each one leads to; `count` for the last, and for those left
// out.
std::vector<std::uint32_t> RandomLoop(std::size_t count, std::size_t length) {
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  std::shuffle(order.begin() + 1, order.end(), std::mt19937(7));
  std::vector<std::uint32_t> next(count, static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i + 1 < length; ++i) next[order[i]] = order[i + 1];
  return next;
}

// A calculation that reads and writes `address` over and over, then jumps
// back to its own start.
std::string TextCalculationLoop(std::uint32_t address) {
  const std::string pair = "\t<mem_r size=\"4\" adr=\"" + Address(address) +
                           "\"/>\r\n\t<mem_w size=\"4\" adr=\"" + Address(address + 8) + "\"/>\r\n";
  const std::string tail =
      "\t<const data=\"0\"/>\r\n\t<eq/>\r\n\t<jump adr=\"0x00000000\"/>\r\n</calc>\r\n";
  return "<calc>\r\n" + Repeated(pair, kLargest - 8 - tail.size()) + tail;
}

// Jump statements of one length, each to another in a random order, back to
// the first from the last. One that `ends` first reads the posture, as a
// program for every posture does, and leaves the loop for its end before
// the step limit: it runs to its end in every posture.
std::string TextJumps(bool ends) {
  const std::string posture =
      "<calc>\r\n\t<mem_r size=\"1\" adr=\"0x0f82\"/>\r\n\t<mem_w size=\"1\" adr=\"0x0f83\"/>\r\n"
      "</calc>\r\n";
  const std::string head = ends ? posture : "";
  const std::string end = "<wait data=\"1\"/>\r\n";
  const std::size_t line = Address(0).size() + 16;  // <jump adr="..."/>\r\n
  const std::size_t count = (kLargest - head.size() - end.size()) / line;
  const auto next =
      RandomLoop(count, ends ? static_cast<std::size_t>(kz::kDryRunStepLimit) - 100 : count);
  std::string text = head;
  text.reserve(kLargest);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t to = !ends && next[i] == count ? 0 : next[i];
    text +=
        "<jump adr=\"" + Address(static_cast<std::uint32_t>(head.size() + to * line)) + "\"/>\r\n";
  }
  return text + end;
}

std::string BinaryCalculationLoop() {
  // Push 0, then push 0 and take it away over and over, test for 0 and
  // jump back to the start.
  std::string image(1, '\xC0');
  image += Instruction('\xC4', 0);
  std::string tail(1, '\xD9');
  tail += Instruction('\xE0', kz::kDirectExecBase);
  image += Repeated(Instruction('\xC4', 0) + "\xD1", kLargest - image.size() - tail.size());
  return image + tail;
}

std::string BinaryJumps() {
  const std::size_t count = kLargest / 5;
  auto next = RandomLoop(count, count);
  std::replace(next.begin(), next.end(), static_cast<std::uint32_t>(count), 0u);
  std::string image;
  image.reserve(kLargest);
  for (const std::uint32_t to : next) image += Instruction('\x81', kz::kDirectExecBase + 5 * to);
  return image;
}

struct Hostile {
  std::string name;
  kz::ProgramToRun program;
};

std::vector<Hostile> HostilePrograms() {
  const auto text = [](std::string bytes) {
    return kz::ProgramToRun{std::move(bytes), false, 0, 0};
  };
  const auto image = [](std::string bytes) {
    return kz::ProgramToRun{std::move(bytes), true, kz::kDirectExecBase, kz::kDirectExecBase};
  };
  const std::string namedMove = "<block name=\"" + std::string(4096, 'N') +
                                "\" type=\"0\"/>\r\n<mem_w size=\"2\" adr=\"0x0b00\">1</mem_w>\r\n";
  return {
      {"text, calculation loop", text(TextCalculationLoop(0x0f00))},
      {"text, loop above 64 KiB", text(TextCalculationLoop(0x123450))},
      {"text, random jumps", text(TextJumps(false))},
      {"text, random jumps to an end", text(TextJumps(true))},
      {"text, blank lines", text(std::string(kLargest, '\n'))},
      {"text, lines not known", text(Repeated("x\n", kLargest))},
      {"text, moves", text("<mem_w size=\"2\" adr=\"0x0b00\">1</mem_w>\r\n<jump adr=\"0\"/>\r\n")},
      {"text, named moves",
       text(namedMove + "<jump adr=\"" + std::to_string(namedMove.find("<mem_w")) + "\"/>\r\n")},
      {"binary, calculation loop", image(BinaryCalculationLoop())},
      {"binary, random jumps", image(BinaryJumps())},
      // A motion time of 1 stored at 0x0b00, then a jump back.
      {"binary, moves", image(Instruction('\x90', 0x0B00) + std::string("\x02\x01\x00", 3) +
                              Instruction('\x81', kz::kDirectExecBase))},
  };
}

double Ms(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

void PrintDryRunBoundTimings(int repetitions) {
  repetitions = std::min(repetitions, 5);
  std::printf(
      "\nDry runs of hostile programs (best and worst of %d), each stopped by a bound;\n"
      "kept: the text's statements, bytes per byte; window: the editor's check of a\n"
      "program it wrote (a text in each posture it reads until one fails, an image once)\n\n",
      repetitions);
  std::printf("%-30s %10s %8s %9s %8s %9s %9s %10s  %s\n", "program", "bytes", "kept", "steps",
              "events", "best ms", "worst ms", "window ms", "stopped by");
  for (const Hostile& hostile : HostilePrograms()) {
    const kz::ProgramToRun& program = hostile.program;
    double best = 1e300;
    double worst = 0;
    double window = 0;
    kz::DryRun run;
    for (int i = 0; i < repetitions; ++i) {
      const auto start = std::chrono::steady_clock::now();
      run = kz::RunProgram(program, kz::Posture::kStanding);
      const double ms = Ms(std::chrono::steady_clock::now() - start);
      best = std::min(best, ms);
      worst = std::max(worst, ms);
    }
    // As the editor checks a program it wrote: in each posture while the
    // program reads it, until a run fails.
    const auto start = std::chrono::steady_clock::now();
    std::optional<kz::TextProgram> text;
    if (!program.binary) text.emplace(program.bytes);
    for (const auto posture : {kz::Posture::kStanding, kz::Posture::kGround, kz::Posture::kChair}) {
      const kz::DryRun checked = text ? text->Run(posture) : kz::RunProgram(program, posture);
      if (checked.error || !checked.readPosture) break;
    }
    window = Ms(std::chrono::steady_clock::now() - start);
    // What the text costs to keep, per byte of it.
    const std::string kept =
        program.binary ? "-"
                       : std::to_string(static_cast<double>(
                                            kz::ParseTextStatements(program.bytes).KeptBytes()) /
                                        static_cast<double>(program.bytes.size()))
                             .substr(0, 4);
    std::printf("%-30s %10zu %8s %9lld %8zu %9.1f %9.1f %10.1f  %s\n", hostile.name.c_str(),
                program.bytes.size(), kept.c_str(), static_cast<long long>(run.steps),
                run.events.size(), best, worst, window,
                run.error ? kz::DryRunErrorText(*run.error).c_str() : "its end");
  }
}
