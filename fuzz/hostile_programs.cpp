/*
 * Builds inputs meant to make the dry run work long or store much, each about 16 KiB. Program
 * texts repeat calculations that jump back to the start, chain jumps through every line, or pile
 * up blank and unknown lines. Binary images do the same with 5-byte instructions placed from
 * kDirectExecBase.
 */
#include "hostile_programs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <random>

#include "formats/binary_program.h"

namespace kz::fuzz {
namespace {

constexpr std::size_t kBytes = 16 * 1024;

// Only whole copies are added, so the result never exceeds `bytes`: a 5-byte piece with 12 bytes
// gives 10 bytes.
std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string out;
  while (out.size() + piece.size() <= bytes) out += piece;
  return out;
}

// An instruction of the binary form: its opcode, then a 4-byte number.
std::string Instruction(char opcode, std::uint32_t number) {
  std::string out(1, opcode);
  // The number is written low byte first.
  for (int i = 0; i < 4; ++i) out += static_cast<char>(number >> (8 * i));
  return out;
}

// Each of `count` places leads to another, in one random loop.
std::vector<std::uint32_t> RandomLoop(std::size_t count) {
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  // The fixed seed makes every run build the same programs.
  std::shuffle(order.begin(), order.end(), std::mt19937(11));
  std::vector<std::uint32_t> next(count);
  // For an order of 2,0,1 this gives next[2]=0, next[0]=1 and next[1]=2: a single cycle through
  // every place.
  for (std::size_t i = 0; i < count; ++i) next[order[i]] = order[(i + 1) % count];
  return next;
}

}  // namespace

std::vector<std::string> HostileProgramTexts() {
  const std::string calcLoop =
      "<calc>\r\n" +
      Repeated("\t<mem_r size=\"2\" adr=\"0x0f00\"/>\r\n\t<mem_w size=\"2\" adr=\"0x0f00\"/>\r\n",
               kBytes) +
      "\t<const data=\"0\"/>\r\n\t<eq/>\r\n\t<jump adr=\"0x00000000\"/>\r\n</calc>\r\n";
  const std::string highLoop =
      "<calc>\r\n" +
      Repeated("\t<mem_r size=\"4\" adr=\"0x123456\"/>\r\n\t<mem_w size=\"4\" adr=\"0xfffe\"/>\r\n",
               kBytes) +
      "\t<const data=\"0\"/>\r\n\t<eq/>\r\n\t<jump adr=\"0x00000000\"/>\r\n</calc>\r\n";
  std::string jumps;
  constexpr std::size_t kLine = 26;  // <jump adr="0x%08x"/>\r\n
  // Each line is exactly kLine bytes, so place k starts at offset 26·k, and every jump lands on
  // the start of another jump line.
  for (const std::uint32_t to : RandomLoop(kBytes / kLine)) {
    char line[32];
    std::snprintf(line, sizeof line, "<jump adr=\"0x%08x\"/>\r\n",
                  to * static_cast<unsigned>(kLine));
    jumps += line;
  }
  const std::string namedMove = "<block name=\"" + std::string(4096, 'N') +
                                "\" type=\"0\"/>\r\n<mem_w size=\"2\" adr=\"0x0b00\">1</mem_w>\r\n";
  return {
      calcLoop,
      highLoop,
      jumps,
      std::string(kBytes, '\n') + "<jump adr=\"0\"/>\r\n",
      Repeated("x\r\n\r\n", kBytes),
      "<mem_w size=\"4\" adr=\"0xfff0\">" + Repeated("0,", kBytes) + "0</mem_w>\r\n",
      namedMove + "<jump adr=\"" + std::to_string(namedMove.find("<mem_w")) + "\"/>\r\n",
      "<wait data=\"-1\"/>\r\n<mem_w size=\"2\" adr=\"0x0b00\">1</mem_w>\r\n",
  };
}

std::vector<std::string> HostileImages() {
  // Push 0, take 0 away over and over, test for 0 and jump back to the start.
  std::string tail(1, '\xD9');
  tail += Instruction('\xE0', kDirectExecBase);
  std::string calcLoop(1, '\xC0');
  calcLoop += Instruction('\xC4', 0);
  // The repeated body is sized to leave room for the tail, so the image stays close to kBytes.
  calcLoop += Repeated(Instruction('\xC4', 0) + "\xD1", kBytes - tail.size()) + tail;
  std::string jumps;
  for (const std::uint32_t to : RandomLoop(kBytes / 5))
    jumps += Instruction('\x81', kDirectExecBase + 5 * to);
  // A motion time stored, then a jump back: moves without end.
  const std::string moves = Instruction('\x90', 0x0B00) + std::string("\x02\x01\x00", 3) +
                            Instruction('\x81', kDirectExecBase);
  return {calcLoop, jumps, moves};
}

}  // namespace kz::fuzz
