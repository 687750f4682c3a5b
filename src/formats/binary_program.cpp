/*
 * Writes a motion as a byte program of robot instructions, and finds the dispatch entry for a
 * program number in a robot image. Each instruction is a one-byte opcode followed by little-endian
 * operands, and most operands are a 4-byte robot address. BuildBinaryProgram lays out the optional
 * start torque, sound and wait, an optional loop around the poses, then the end sound, wait,
 * torque and end marker. The loop's jump target is absolute, computed from base, so the program
 * must be placed at base. LocateDispatchEntry scans the image for the calculation that compares
 * against the program number, then uses DispatchStartOf to return where the start address is kept.
 */
#include "formats/binary_program.h"

#include <initializer_list>

#include "formats/pose_leds.h"

namespace kz {
namespace {

constexpr std::size_t kDispatchAreaStart = 0x28000;

// Robot addresses the instructions refer to.
constexpr std::uint32_t kTorqueSwitch = 0x0048;
constexpr std::uint32_t kSoundName = 0x0400;
constexpr std::uint32_t kSoundStart = 0x01E0;
constexpr std::uint32_t kPoseArray = 0x0A00;
constexpr std::uint32_t kMotionTime = 0x0B00;
constexpr std::uint32_t kMotionStatus = 0x0B43;
constexpr std::uint32_t kLoopCounter = 0x0EF0;

// Opcodes.
constexpr std::uint8_t kBeginCalc = 0xC0;
constexpr std::uint8_t kPushConstant = 0xC4;
constexpr std::uint8_t kPushValue = 0xC9;
constexpr std::uint8_t kStoreValue = 0xCD;
constexpr std::uint8_t kSubtract = 0xD1;
constexpr std::uint8_t kTestZero = 0xD9;
constexpr std::uint8_t kTestNotZero = 0xDA;
constexpr std::uint8_t kJumpIf = 0xE0;
constexpr std::uint8_t kWait8 = 0x88;
constexpr std::uint8_t kWait16 = 0x89;
constexpr std::uint8_t kWait32 = 0x8A;
constexpr std::uint8_t kWaitMotion = 0x8C;
constexpr std::uint8_t kStoreData = 0x90;
constexpr std::uint8_t kFollowedJump = 0x81;
constexpr std::uint8_t kDispatchStart = 0x82;
constexpr std::uint8_t kEnd = 0x83;

// Keeps only the low byte. Put16 and Put32 build on it little-endian, so 0x1234 is written as 34
// 12.
void Put8(std::string& out, std::uint32_t value) { out += static_cast<char>(value & 0xFF); }

void Put16(std::string& out, std::uint32_t value) {
  Put8(out, value);
  Put8(out, value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value);
  Put16(out, value >> 16);
}

// Always 5 bytes: the opcode, then the 4-byte address.
void PutOp(std::string& out, std::uint8_t opcode, std::uint32_t address) {
  Put8(out, opcode);
  Put32(out, address);
}

std::uint32_t Get32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Reads 4 bytes little-endian. The caller must make sure all 4 bytes lie in bytes.
  for (std::size_t i = 4; i-- > 0;) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The smallest wait that holds `value` sixtieths of a second.
void AppendWait(std::string& out, std::uint32_t value) {
  // A value of 300 does not fit one byte, so it becomes the 16-bit wait, written as 89 2C 01.
  if (value <= 0xFF) {
    Put8(out, kWait8);
    Put8(out, value);
  } else if (value <= 0xFFFF) {
    Put8(out, kWait16);
    Put16(out, value);
  } else {
    Put8(out, kWait32);
    Put32(out, value);
  }
}

void AppendTorque(std::string& out, bool on) {
  // Always 11 bytes: begin, push the constant 1 or 0, and store it to the torque switch.
  Put8(out, kBeginCalc);
  Put8(out, kPushConstant);
  Put32(out, on ? 1 : 0);
  PutOp(out, kStoreValue, kTorqueSwitch);
}

// The name with its zero goes to the sound buffer, then the player starts.
void AppendSound(std::string& out, const std::string& name) {
  PutOp(out, kStoreData, kSoundName);
  // The length byte counts the terminating zero, so a 5-byte name writes 6 bytes.
  Put8(out, static_cast<std::uint32_t>(name.size() + 1));
  out += name;
  Put8(out, 0);
  // Starts the player by storing one byte holding the value 1.
  PutOp(out, kStoreData, kSoundStart);
  Put8(out, 1);
  Put8(out, 1);
}

// Sets the counter, then counts it down: the loop check jumps back to the
// count-down half, 11 bytes in.
void AppendLoopSet(std::string& out, std::uint32_t count) {
  // The first half, up to the store, is 11 bytes, so the count-down begins 11 bytes in. With count
  // 3 the counter runs 3, then 2, 1 and 0, and the body plays three times.
  Put8(out, kBeginCalc);
  Put8(out, kPushConstant);
  Put32(out, count);
  PutOp(out, kStoreValue, kLoopCounter);
  Put8(out, kBeginCalc);
  PutOp(out, kPushValue, kLoopCounter);
  Put8(out, kPushConstant);
  Put32(out, 1);
  Put8(out, kSubtract);
  PutOp(out, kStoreValue, kLoopCounter);
}

void AppendLoopCheck(std::string& out, std::uint32_t countDown) {
  // Jumps back to the count-down while the counter minus 0 is not zero, and falls through once it
  // reaches 0.
  Put8(out, kBeginCalc);
  PutOp(out, kPushValue, kLoopCounter);
  Put8(out, kPushConstant);
  Put32(out, 0);
  Put8(out, kSubtract);
  Put8(out, kTestNotZero);
  PutOp(out, kJumpIf, countDown);
}

void AppendEnd(std::string& out) {
  // Always 8 bytes: the end opcode followed by 7 zero bytes.
  Put8(out, kEnd);
  out.append(7, '\0');
}

// Where a dispatch target at `target` keeps its start address, following one
// jump; 0 when it holds none inside the image.
std::uint32_t DispatchStartOf(std::string_view image, std::uint64_t target) {
  const auto has = [&](std::uint64_t at, std::uint64_t count) {
    // Computed in 64 bits, so a target read by Get32 plus the offsets cannot wrap around.
    return at + count <= image.size();
  };
  const auto byteAt = [&](std::uint64_t at) { return static_cast<std::uint8_t>(image[at]); };
  // The start address must lie whole in the image, or patching it would
  // write over the end where the program is appended.
  if (has(target + 10, 5) && byteAt(target + 10) == kDispatchStart)
    return static_cast<std::uint32_t>(target + 11);
  // Otherwise the target may hold a jump at +11, whose address at +12 leads to the real start.
  // Only one jump is followed.
  if (!has(target + 11, 5) || byteAt(target + 11) != kFollowedJump) return 0;
  const std::uint64_t followed = Get32(image, target + 12);
  if (has(followed + 10, 5) && byteAt(followed + 10) == kDispatchStart)
    return static_cast<std::uint32_t>(followed + 11);
  return 0;
}

}  // namespace

std::size_t EncodeBinaryPose(const Pose& pose, const BinaryProgramOptions& options,
                             std::string& out) {
  const std::size_t begin = out.size();

  // The 128-byte pose array: servo ID 1 idle, IDs 2 to 21 as target and
  // torque, seven unused pairs, the LEDs and a spare word.
  PutOp(out, kStoreData, kPoseArray);
  // The byte count is 128. The 4 zero bytes that follow are servo ID 1.
  Put8(out, 128);
  Put32(out, 0);
  for (int k = 0; k < kServoCount; ++k) {
    const auto index = static_cast<std::size_t>(k);
    const auto base = static_cast<std::int16_t>(options.standardValues[index]);
    // The target is written as an offset from the standard value, cut to 16 bits, so a negative
    // offset is stored in two's complement.
    Put16(out, static_cast<std::uint32_t>(pose.servo[index] - base));
    Put16(out, static_cast<std::uint32_t>(options.torque));
  }
  out.append(28, '\0');
  for (const std::uint16_t led : PoseLedWords(pose)) Put16(out, led);
  Put16(out, 0);

  PutOp(out, kStoreData, kMotionTime);
  Put8(out, 2);
  Put16(out, static_cast<std::uint32_t>(pose.travelTime));
  PutOp(out, kWaitMotion, kMotionStatus);
  if (pose.holdTime > 0) AppendWait(out, static_cast<std::uint32_t>(pose.holdTime));
  return out.size() - begin;
}

std::optional<std::string> BuildBinaryProgram(const Motion& motion,
                                              const BinaryProgramOptions& options,
                                              std::uint32_t base) {
  // A start or end sound name longer than kMaxSoundNameBytes rejects the whole program.
  if (motion.startSound.size() > kMaxSoundNameBytes || motion.endSound.size() > kMaxSoundNameBytes)
    return std::nullopt;
  std::string out;
  if (motion.startTorqueOn) AppendTorque(out, true);
  if (!motion.startSound.empty()) AppendSound(out, motion.startSound);
  if (motion.startWait > 0) AppendWait(out, static_cast<std::uint32_t>(motion.startWait));
  const bool loops = motion.loopCount > 1;
  std::uint32_t countDown = 0;
  if (loops) {
    // An absolute address: base plus the bytes written so far, plus 11 to skip the counter's
    // set-up.
    countDown = base + static_cast<std::uint32_t>(out.size()) + 11;
    AppendLoopSet(out, static_cast<std::uint32_t>(motion.loopCount));
  }
  for (const Pose& pose : motion.poses) EncodeBinaryPose(pose, options, out);
  // Plays back down, skipping the last pose. Poses 0 to 3 play as 0, 1, 2, 3, 2, 1, 0.
  if (motion.backAndForth)
    for (int i = motion.poseCount() - 2; i >= 0; --i)
      EncodeBinaryPose(motion.poses[static_cast<std::size_t>(i)], options, out);
  if (loops) AppendLoopCheck(out, countDown);
  if (!motion.endSound.empty()) AppendSound(out, motion.endSound);
  if (motion.endWait > 0) AppendWait(out, static_cast<std::uint32_t>(motion.endWait));
  if (motion.endTorqueOff) AppendTorque(out, false);
  AppendEnd(out);
  return out;
}

bool ReachesDispatchArea(std::uint64_t size) {
  // The first place an entry's jump target can lie whole.
  return size >= kDispatchAreaStart + 4;
}

std::uint32_t LocateDispatchEntry(std::string_view image, int number) {
  // A dispatch calculation ends: push number, subtract, test zero, jump.
  const char pattern[] = {static_cast<char>(number & 0xFF),
                          static_cast<char>((number >> 8) & 0xFF),
                          0,
                          0,
                          static_cast<char>(kSubtract),
                          static_cast<char>(kTestZero),
                          static_cast<char>(kJumpIf)};
  const std::string_view calc(pattern, sizeof pattern);
  // Stops at the first match whose target holds a start. The 4 bytes at i must lie inside the
  // image.
  for (std::size_t i = kDispatchAreaStart; i < kDispatchSearchLimit && i + 4 <= image.size(); ++i) {
    // Compares the 7 bytes just before i. The 4 bytes at i are the jump's target.
    if (image.substr(i - calc.size(), calc.size()) != calc) continue;
    if (const std::uint32_t entry = DispatchStartOf(image, Get32(image, i))) return entry;
  }
  return 0;
}

}  // namespace kz
