// Reading back whole the programs this editor writes. The input's first
// byte chooses what the rest is:
//   even: program text; whatever is read back whole writes the same bytes;
//   odd:  a motion and its program options, made from the bytes; its
//         program must read back whole and write the same bytes again.

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/own_program_reader.h"
#include "formats/program_names.h"
#include "formats/program_writer.h"
#include "fuzz_support.h"

namespace {

using kz::fuzz::ByteSource;

kz::StandardValues StandardValuesOf(ByteSource& bytes) {
  kz::StandardValues standard{};
  for (auto& value : standard) value = static_cast<std::int16_t>(bytes.Word());
  return standard;
}

// Short labels from a small set, so that poses repeat and mirror.
kz::Pose PoseOf(ByteSource& bytes) {
  kz::Pose pose;
  for (auto& servo : pose.servo) servo = static_cast<std::int16_t>(bytes.Word());
  pose.travelTime = static_cast<std::int16_t>(bytes.Word());
  pose.holdTime = static_cast<std::int8_t>(bytes.Byte());
  pose.leftEye = bytes.Long() & 0xFFFFFFu;
  pose.rightEye = bytes.Long() & 0xFFFFFFu;
  pose.mouth = bytes.Byte();
  pose.flags = bytes.Byte() & (kz::kBrightnessLimit | kz::kStartSynchronised);
  pose.startTime = static_cast<std::int16_t>(bytes.Word());
  pose.label = "p" + std::to_string(bytes.Byte() % 4);
  return pose;
}

void MotionRoundTrip(ByteSource bytes) {
  kz::ProgramOptions options;
  options.standardValues = StandardValuesOf(bytes);
  options.perPosture = bytes.Bool();
  options.synchroRegister = bytes.Word();
  options.waitSynchroTime = static_cast<std::int16_t>(bytes.Word());
  kz::Motion motion;
  motion.loopCount = static_cast<std::int8_t>(bytes.Byte());
  motion.backAndForth = bytes.Bool();
  motion.startSound = bytes.Bool() ? "voice\\303.wav" : "";
  motion.endSound = bytes.Bool() ? "voice\\Y153.wav" : "";
  motion.startWait = static_cast<std::int8_t>(bytes.Byte());
  motion.endWait = static_cast<std::int8_t>(bytes.Byte());
  motion.startTorqueOn = bytes.Byte() & 1;
  motion.endTorqueOff = bytes.Byte() & 1;
  const int poses = 1 + bytes.Byte() % 12;
  for (int i = 0; i < poses; ++i) motion.poses.push_back(PoseOf(bytes));

  const auto written = kz::BuildProgramText(motion, options);
  if (!written) return;  // synchronised starts per posture
  const auto read = kz::ReadOwnProgram(*written, options.standardValues);
  KZ_FUZZ_CHECK(read.has_value());
  KZ_FUZZ_CHECK(read->motion.poseCount() <= motion.poseCount());
  KZ_FUZZ_CHECK(kz::BuildProgramText(read->motion, read->options) == written);
}

void ProgramText(std::string_view input) {
  ByteSource tail(input.substr(input.size() > 40 ? input.size() - 40 : 0));
  const kz::StandardValues standard = StandardValuesOf(tail);
  const auto read = kz::ReadOwnProgram(input, standard);
  if (!read) return;
  KZ_FUZZ_CHECK(kz::CarriesCreatorBlock(input));
  KZ_FUZZ_CHECK(read->motion.poseCount() > 0);
  for (const kz::Pose& pose : read->motion.poses) KZ_FUZZ_CHECK(kz::FitsProgram(pose.label));
  KZ_FUZZ_CHECK(kz::BuildProgramText(read->motion, read->options) == input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1)
    MotionRoundTrip(ByteSource(input));
  else
    ProgramText(input);
  return 0;
}
