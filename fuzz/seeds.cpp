/*
 * Builds the starting inputs for each fuzz target, keyed in AllSeeds by the target's name. Most
 * seeds are sample motions run through the formats' own writers: program text, binary image, edit
 * data, link records and clipboard pose text. The INI fields, the dispatch images, the recognition
 * tables and the code-page texts are built by hand. Standard values come from the sample setup
 * file, so offsets against them look like a real robot's. Several targets read one or two leading
 * bytes before the payload, and AllSeeds adds those bytes to the seeds.
 */
#include "seeds.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "commands/binary_program_commands.h"
#include "figure/figure_data.h"
#include "formats/binary_program.h"
#include "formats/edit_data.h"
#include "formats/pose_text.h"
#include "formats/program_writer.h"
#include "formats/records.h"
#include "formats/setup_file.h"
#include "fuzz_support.h"
#include "hostile_programs.h"
#include "link/pose_record_options.h"
#include "model/ini_text.h"
#include "platform/text_encoding.h"
#include "recognition_table.h"

namespace kz::fuzz {
namespace {

std::string SampleSetupText() {
  // The path is fixed at build time by joining the KZ_SOURCE_DIR literal with the file name; a
  // file that cannot be opened inserts nothing, so the text comes back empty.
  std::ifstream in(KZ_SOURCE_DIR "/samples/STARTUP.XML", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

StandardValues SampleStandardValues() {
  // A sample that is missing or does not parse falls back to value-initialised standard values, so
  // seed building never stops on it.
  return ParseStandardValuesText(SampleSetupText()).value_or(StandardValues{});
}

// `count` poses with distinct servo values, colours and times, labelled
// ポーズ1..; `synchronised` gives the second pose a synchronised start.
Motion SampleMotion(int count, bool synchronised = false) {
  Motion motion;
  for (int i = 0; i < count; ++i) {
    Pose pose;
    for (int k = 0; k < kServoCount; ++k)
      pose.servo[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(37 * i * (k + 1) - 300);
    pose.travelTime = 30 + 5 * i;
    pose.holdTime = 20 * i;
    // Cycles the left eye through the three LED bytes as i%3 goes 0, 1, 2: 0x0000FF, 0x00FF00,
    // 0xFF0000.
    pose.leftEye = 0x0000FFu << (8 * (i % 3));
    pose.rightEye = 0x00A0A0A0u + static_cast<std::uint32_t>(i);
    pose.mouth = 40 * i;
    // Alternating the brightness limit seeds both the scaled and the unscaled LED words in the
    // writers.
    pose.flags = i % 2 == 0 ? kBrightnessLimit : 0;
    if (synchronised && i == 1) {
      pose.flags |= kStartSynchronised;
      pose.startTime = 90;
    }
    pose.label = SystemText("ポーズ" + std::to_string(i + 1));
    motion.poses.push_back(pose);
  }
  motion.startSound = "voice\\303.wav";
  motion.endSound = "voice\\Y153.wav";
  return motion;
}

// SampleMotion with each kind of value the robot must never get, as a file
// made elsewhere may hold them: the readers' check refuses or corrects them.
Motion OutOfRangeMotion() {
  Motion motion = SampleMotion(4);
  // The extremes of int16, one value at each end.
  motion.poses[0].servo[0] = 32767;
  motion.poses[0].servo[19] = -32768;
  // One step past the ±1500 servo range that records_fuzz holds the log check to.
  motion.poses[1].servo[5] = 1501;
  motion.poses[1].servo[6] = -1501;
  motion.poses[2].travelTime = -5;
  motion.poses[3].holdTime = -7;
  return motion;
}

// SampleMotion in a document with the sample's standard values, for the
// writers that take one.
std::unique_ptr<MotionDocument> SampleDocument(int count) {
  auto document = NewDocument(SampleStandardValues());
  document->session.PutMotion(SampleMotion(count), 0, std::string(), FileMark::kSaved);
  return document;
}

std::vector<std::string> Programs() {
  std::vector<std::string> programs;
  const StandardValues standard = SampleStandardValues();
  // A motion the writer refuses gives no seed, so every program added is one the writer itself
  // produced.
  const auto add = [&](const Motion& motion, bool perPosture = false) {
    if (const auto program =
            BuildProgramText(motion, {.standardValues = standard, .perPosture = perPosture}))
      programs.push_back(*program);
  };
  add(SampleMotion(1));
  Motion looped = SampleMotion(3);
  looped.loopCount = 3;
  looped.backAndForth = true;
  add(looped);
  add(SampleMotion(4), true);
  Motion torque = SampleMotion(2, true);
  torque.startTorqueOn = 1;
  torque.endTorqueOff = 1;
  torque.loopCount = 2;
  add(torque);
  add(OutOfRangeMotion());
  return programs;
}

// A new image of a looping motion with sounds and torque.
std::string BinaryImage() {
  Motion motion = SampleMotion(3, true);
  motion.loopCount = 2;
  motion.backAndForth = true;
  motion.startTorqueOn = 1;
  motion.startSound = "voice\\303.wav";
  // A refused image becomes an empty seed instead of no seed.
  return BuildBinaryProgram(motion, {.standardValues = SampleStandardValues(), .torque = 80},
                            kDirectExecBase)
      .value_or("");
}

std::vector<std::string> EditData() {
  Motion looped = SampleMotion(2);
  looped.loopCount = 4;
  looped.backAndForth = true;
  Motion torque = SampleMotion(3, true);
  torque.startTorqueOn = 1;
  return {EncodeEditData(SampleMotion(0)), EncodeEditData(looped), EncodeEditData(torque),
          EncodeEditData(OutOfRangeMotion())};
}

std::vector<std::string> Records() {
  const auto motion = SampleDocument(3);
  auto model2 = SampleDocument(3);
  // Model 2 with the slow check on, so the record takes the one-byte travel time scaled by the
  // slow ratio.
  model2->kazoModel = 2;
  model2->slowCheck = true;
  const Motion outOfRange = OutOfRangeMotion();
  return {PoseRecord(motion->session.motion().poses[1], PoseRecordOptionsOf(*motion)),
          PoseRecord(model2->session.motion().poses[2], PoseRecordOptionsOf(*model2)),
          CaptureRecord(motion->session.motion().poses[2].servo),
          CaptureRecord({}, 0),
          CommandRecord(904),
          CaptureRecord(outOfRange.poses[0].servo),
          CaptureRecord(outOfRange.poses[1].servo)};
}

std::vector<std::string> SetupFiles() {
  std::vector<std::string> files = {SampleSetupText()};
  const auto document = SampleDocument(12);
  if (const auto image =
          BuildBinaryProgram(document->session.motion(), BinaryProgramOptionsOf(*document), 0))
    files.push_back(*image);
  return files;
}

// A length byte and the text, as ByteSource::Text takes it.
std::string Field(std::string_view text) {
  // The size becomes a single leading byte, so every field passed here is kept short.
  return static_cast<char>(text.size()) + std::string(text);
}

std::vector<std::string> IniTexts() {
  std::string file;
  file = SetIniValue(file, "GENERAL", "KAZO_MODEL", "1");
  file = SetIniValue(file, "POSE", "MAX_POSE", "180");
  file = SetIniValue(file, "POSE", "PATH", SystemText("C:\\ロボット\\歩く.KM4"));
  file = SetIniValue(file, "SOUND", "START_SOUND", "voice\\303.wav");
  // A comment line, spaces around a value, a blank line and a quoted value, all with CR LF ends.
  std::string crlf = "; settings\r\n[POSE]\r\nPOSE_TIME = 60 \r\n\r\n[SETUP]\r\nPATH=\"x\"\r\n";
  // The length-prefixed fields come first for ByteSource::Text, and the bytes after them are the
  // INI text itself.
  return {
      Field("POSE") + Field("POSE_WAIT") + Field("30") + Field("pose") + Field("max_pose") + file,
      Field("SOUND") + Field("START_SOUND") + Field(SystemText("声\\ようこそ.wav")) +
          Field("GENERAL") + Field("KAZO_MODEL") + file,
      Field(" setup ") + Field("PATH") + Field("'y'") + Field("POSE") + Field("POSE_TIME") + crlf};
}

// The number, then the image's bytes: its calculation for the number ends at
// offset 8, where the search begins, followed by the target address.
std::string DispatchSeed(int number, bool followed) {
  std::string rest(64, '\0');
  // These seven bytes go at offsets 1 to 7, so they end at offset 8; for example 300 gives the low
  // byte 0x2C and the high byte 0x01.
  const char calc[] = {static_cast<char>(number & 0xFF),
                       static_cast<char>(number >> 8),
                       0,
                       0,
                       static_cast<char>(0xD1),
                       static_cast<char>(0xD9),
                       static_cast<char>(0xE0)};
  rest.replace(1, sizeof calc, calc, sizeof calc);
  const std::uint32_t target = 0x10;
  // The target 0x10 goes at offset 8, where the search begins.
  rest[8] = static_cast<char>(target);
  if (followed) {
    // With `followed`, the byte at target+12 names 0x20, and 0x82 sits at 0x20+10 = 0x2A; without
    // it, 0x82 sits at 0x10+10 = 0x1A.
    rest[target + 11] = static_cast<char>(0x81);
    rest[target + 12] = 0x20;
    rest[0x20 + 10] = static_cast<char>(0x82);
  } else {
    rest[target + 10] = static_cast<char>(0x82);
  }
  std::string seed;
  // The number is repeated ahead of the image bytes, low byte first.
  seed += static_cast<char>(number & 0xFF);
  seed += static_cast<char>(number >> 8);
  return seed + rest;
}

std::vector<std::string> RecognitionTables() {
  const std::vector<RecognitionWord> words = {
      {SystemText("おはよう"), 1}, {SystemText("歩いて"), 23}, {"STOP", -5}};
  std::string skipped = RecognitionTable(words);
  // Adds rows with flag 0, with an empty check field, with no flags, and a closing non-row line
  // after the valid table.
  skipped += "0,hidden,-,-,7,-,1\r\n32,unoffered,-,-,8,-,,\r\n,blank,-,-,9,-,1\r\nend\r\n";
  return {RecognitionTable(words), skipped};
}

std::vector<std::string> Cp932Texts() {
  std::vector<std::string> texts;
  for (const char* utf8 :
       {"ポーズ1", "立ち姿勢 ポーズ3-1", "プログラム終了", "voice\\303.wav", "①～ⅻ￢∵"}) {
    // Each text goes in both in the system encoding and as raw UTF-8.
    texts.push_back(SystemText(utf8));
    texts.push_back(utf8);
  }
  return texts;
}

// Each pose of a small motion as the clipboard holds it.
std::vector<std::string> PoseTexts() {
  std::vector<std::string> texts;
  for (const Pose& pose : SampleMotion(3, true).poses) texts.push_back(EncodePoseText(pose));
  for (const Pose& pose : OutOfRangeMotion().poses) texts.push_back(EncodePoseText(pose));
  return texts;
}

}  // namespace

std::map<std::string, std::vector<std::string>> AllSeeds() {
  const std::vector<std::string> programs = Programs();
  std::vector<std::string> texts = programs;
  for (const std::string& program : HostileProgramTexts()) texts.push_back(program);
  std::vector<std::string> eyes;
  // The two leading bytes are consumed by the eye-pattern target before the program text.
  for (const std::string& program : programs) eyes.push_back("\x05\x07" + program);
  std::vector<std::string> dryRuns;
  for (const std::string& program : programs) dryRuns.push_back("\x01" + program);
  // Images go in after 0x80, the program texts after 0x01 and the hostile texts after 0x00.
  dryRuns.push_back("\x80" + BinaryImage());
  for (const std::string& program : HostileProgramTexts())
    dryRuns.push_back(std::string(1, '\0') + program);
  for (const std::string& image : HostileImages()) dryRuns.push_back("\x80" + image);
  // Programs for the reader, and motions (their bytes) for the round trip.
  std::vector<std::string> ownPrograms;
  for (const std::string& program : programs) ownPrograms.push_back(std::string(1, '\0') + program);
  for (const std::string& program : programs) ownPrograms.push_back("\x01" + program);
  // The jump tools share the program-text target's seeds, hostile programs included.
  return {
      {"program_text_fuzz", texts},
      {"own_program_fuzz", ownPrograms},
      {"edit_data_fuzz", EditData()},
      {"records_fuzz", Records()},
      {"setup_files_fuzz", SetupFiles()},
      {"ini_text_fuzz", IniTexts()},
      {"binary_image_fuzz", {DispatchSeed(23, false), DispatchSeed(300, true)}},
      {"recognition_words_fuzz", RecognitionTables()},
      {"jump_tools_fuzz", texts},
      {"eye_patterns_fuzz", eyes},
      {"cp932_fuzz", Cp932Texts()},
      {"dry_run_fuzz", dryRuns},
      {"pose_text_fuzz", PoseTexts()},
      {"figure_data_fuzz", {std::string(StandardFigureText())}},
  };
}

}  // namespace kz::fuzz
