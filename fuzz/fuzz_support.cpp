/*
 * Implements the helpers the fuzz targets share. ByteSource hands out the input front-first and
 * yields zeros once it runs dry. FuzzUi answers every message with `answer` and declines every
 * file, colour and modal request. ScratchFolder is one per-process directory that readers needing
 * a real path write into. CheckPoseCheck ties the pose check's three entry points together, and
 * NewDocument builds a document that never writes settings.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "model/pose_check.h"

namespace kz::fuzz {

// An empty source returns 0 without consuming anything, so Word, Long and Text built on it stay
// defined on short inputs.
std::uint8_t ByteSource::Byte() {
  if (bytes_.empty()) return 0;
  const auto byte = static_cast<std::uint8_t>(bytes_.front());
  bytes_.remove_prefix(1);
  return byte;
}

std::uint16_t ByteSource::Word() {
  // Reading the low byte into its own variable fixes the order of the two calls; writing `Byte() |
  // Byte() << 8` in one expression would leave the order unspecified. For example, bytes 34 12
  // give 0x1234.
  const std::uint16_t low = Byte();
  return static_cast<std::uint16_t>(low | Byte() << 8);
}

std::uint32_t ByteSource::Long() {
  const std::uint32_t low = Word();
  return low | static_cast<std::uint32_t>(Word()) << 16;
}

std::string ByteSource::Text(std::size_t maxBytes) {
  // The length byte is consumed even when maxBytes is 0, and the length is clipped twice: a length
  // byte of 200 with maxBytes 64 and 10 bytes left takes 10 bytes.
  const std::size_t length = std::min<std::size_t>({Byte(), maxBytes, bytes_.size()});
  std::string text(bytes_.substr(0, length));
  bytes_.remove_prefix(length);
  return text;
}

std::string_view ByteSource::Rest() {
  const std::string_view rest = bytes_;
  bytes_ = {};
  return rest;
}

Button FuzzUi::ShowMessage(int messageId, BoxKind, const std::vector<std::string>&,
                           const std::string&) {
  shown.push_back(messageId);
  return answer;
}

std::optional<FileDialogAnswer> FuzzUi::AskFile(const FileDialogRequest&) { return std::nullopt; }

std::optional<std::uint32_t> FuzzUi::AskColor(std::uint32_t) { return std::nullopt; }

int FuzzUi::RunModal(DialogLogic&) { return kIdCancel; }

ScratchFolder& ScratchFolder::Get() {
  // Function-local static, made on first use and destroyed at exit; its destructor removes the
  // folder and everything written in it.
  static ScratchFolder folder;
  return folder;
}

ScratchFolder::ScratchFolder() {
  namespace fs = std::filesystem;
  std::error_code error;
  // The error_code overload keeps a missing /dev/shm from throwing, and the system temporary
  // directory is used instead.
  const fs::path base =
      fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "kzfuzz-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why it is given the string's own buffer;
  // targets cannot run without the folder, so failure aborts.
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

std::string ScratchFolder::Path(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

std::string ScratchFolder::Write(std::string_view name, std::string_view contents) const {
  const std::string path = Path(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Checked after the write, this catches both a failed open and a short write.
  if (!out) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

std::optional<std::string> ScratchFolder::Read(std::string_view name) const {
  std::ifstream in(Path(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void ScratchFolder::Remove(std::string_view name) const {
  std::error_code error;
  std::filesystem::remove(Path(name), error);
}

void CheckPoseCheck(const Pose& pose) {
  const auto fault = FindPoseFault(pose);
  const int count = CountPoseFaults(std::span<const Pose>(&pose, 1));
  KZ_FUZZ_CHECK(fault.has_value() == (count > 0));
  // A servo fault must name a servo whose value really lies out of range.
  if (fault && fault->what == PoseValue::kServo)
    KZ_FUZZ_CHECK(!ServoValueFits(pose.servo[static_cast<std::size_t>(fault->servo)]));
  Pose clamped = pose;
  ClampPose(clamped);
  KZ_FUZZ_CHECK(!FindPoseFault(clamped));
  // Clamping must change the pose exactly when it had a fault.
  KZ_FUZZ_CHECK((clamped == pose) == !fault);
}

std::unique_ptr<MotionDocument> NewDocument(const StandardValues& standard) {
  // Read-only settings: a target never writes a settings file.
  auto document =
      std::make_unique<MotionDocument>(Settings(ScratchFolder::Get().Path("absent.ini"), true));
  document->standardValues = standard;
  return document;
}

}  // namespace kz::fuzz
