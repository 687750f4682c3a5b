// The dry run on any bytes: a program text in any posture, or a binary image
// from its start. It ends, by its end or by an error inside the input, and
// its events keep time in order.
//
// Input: one byte choosing the form (bit 7: binary) and the posture (low
// bits), then the program.

#include <cstdint>
#include <string_view>

#include "formats/binary_program.h"
#include "fuzz_support.h"
#include "robot/binary_program_run.h"
#include "robot/dry_run_report.h"
#include "robot/text_program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kz::fuzz::ByteSource source(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::uint8_t choice = source.Byte();
  const std::string_view program = source.Rest();
  const bool binary = (choice & 0x80) != 0;
  const kz::DryRun run =
      binary ? kz::RunBinaryProgram(program, kz::kDirectExecBase, kz::kDirectExecBase)
             : kz::RunProgramText(program, static_cast<kz::Posture>(choice % 3));

  std::int64_t time = 0;
  for (const kz::RobotEvent& event : run.events) {
    KZ_FUZZ_CHECK(event.time >= time);
    KZ_FUZZ_CHECK(event.offset <= program.size());
    time = event.time;
  }
  KZ_FUZZ_CHECK(run.endTime >= time);
  if (run.error) KZ_FUZZ_CHECK(run.error->offset <= program.size());
  // Binary images always end with their end instruction or an error.
  if (binary && !program.empty()) KZ_FUZZ_CHECK(run.error || program.find('\x83') != program.npos);
  KZ_FUZZ_CHECK(!kz::DryRunJson(run).empty());
  return 0;
}
