#include "commands/recovery_files.h"

#include "formats/edit_data.h"
#include "platform/file_io.h"
#include "platform/folder_files.h"
#include "platform/local_time.h"
#include "platform/paths.h"
#include "platform/program_location.h"

namespace kz {
namespace {

constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kSidecarExtension = ".txt";
constexpr std::string_view kOriginalKey = "original=";
constexpr std::string_view kSavedKey = "saved=";
// Far more editors than anyone runs at once: a bound, not a limit met.
constexpr int kMostRecoveryFiles = 1000;

std::string MotionFile(const std::string& base) { return base + ".KZI"; }
std::string Sidecar(const std::string& base) { return base + std::string(kSidecarExtension); }
std::string LockFile(const std::string& base) { return base + ".lock"; }

// The value of `key` on its own line of `text`; empty when missing.
std::string ValueOf(std::string_view text, std::string_view key) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (line.substr(0, key.size()) == key) return std::string(line.substr(key.size()));
    at = end + 1;
  }
  return std::string();
}

}  // namespace

std::optional<std::string> RecoveryFolder() {
  const auto state = UserStateFolder();
  if (!state) return std::nullopt;
  return JoinPath(*state, "KZMotion");
}

RecoveryFile::~RecoveryFile() {
  // Nothing to offer: the name is free again.
  if (!base_.empty() && !written_) RemoveFile(LockFile(base_));
}

bool RecoveryFile::TakeFreeName() {
  if (!CreateFolders(folder_)) return false;
  for (int number = 1; number <= kMostRecoveryFiles; ++number) {
    const std::string base = JoinPath(folder_, std::string(kPrefix) + std::to_string(number));
    // A file there belongs to a running editor or waits to be offered.
    if (PathExists(MotionFile(base)) || PathExists(Sidecar(base))) continue;
    if (auto lock = FileLock::TryLock(LockFile(base))) {
      base_ = base;
      lock_ = std::move(lock);
      return true;
    }
  }
  return false;
}

bool RecoveryFile::Write(const Motion& motion, const std::string& originalPath) {
  if (written_ && motion == writtenMotion_ && originalPath == writtenOriginal_) return true;
  if (base_.empty() && !TakeFreeName()) return false;
  // A name with a line break would come back cut short, and a save would
  // go to the wrong file: such a motion is restored without its file.
  const bool oneLine = originalPath.find_first_of("\r\n") == std::string::npos;
  const std::string sidecar = std::string(kOriginalKey) + (oneLine ? originalPath : "") + "\n" +
                              std::string(kSavedKey) + LocalTimeText() + "\n";
  // The motion first: a sidecar always names a whole motion file.
  written_ = WriteFileAtomically(MotionFile(base_), EncodeEditData(motion)) &&
             WriteFileAtomically(Sidecar(base_), sidecar);
  if (written_) {
    writtenMotion_ = motion;
    writtenOriginal_ = originalPath;
  }
  return written_;
}

void RecoveryFile::Discard() {
  if (!written_) return;
  RemoveFile(Sidecar(base_));
  RemoveFile(MotionFile(base_));
  written_ = false;
}

std::string RecoveryFile::path() const { return base_.empty() ? std::string() : MotionFile(base_); }

std::optional<Motion> AbandonedRecovery::Read(int maxPose) const {
  std::string bytes;
  if (!ReadWholeFile(MotionFile(base), bytes, kMaxEditDataBytes + 1) ||
      bytes.size() > kMaxEditDataBytes)
    return std::nullopt;
  return DecodeEditData(bytes, maxPose);
}

void AbandonedRecovery::Discard() {
  RemoveFile(Sidecar(base));
  RemoveFile(MotionFile(base));
  RemoveFile(LockFile(base));
  lock.reset();
}

std::vector<AbandonedRecovery> FindAbandonedRecoveries(const std::string& folder) {
  std::vector<AbandonedRecovery> found;
  for (const std::string& name : RegularFileNamesIn(folder)) {
    if (name.rfind(kPrefix, 0) != 0 || name.size() <= kSidecarExtension.size() ||
        name.compare(name.size() - kSidecarExtension.size(), std::string::npos,
                     kSidecarExtension) != 0)
      continue;
    const std::string base =
        JoinPath(folder, name.substr(0, name.size() - kSidecarExtension.size()));
    auto lock = FileLock::TryLock(LockFile(base));
    if (!lock) continue;  // its editor is running
    std::string sidecar;
    if (!ReadWholeFile(Sidecar(base), sidecar) || !FileExists(MotionFile(base))) continue;
    found.push_back(AbandonedRecovery{base, ValueOf(sidecar, kOriginalKey),
                                      ValueOf(sidecar, kSavedKey), std::move(lock)});
  }
  return found;
}

}  // namespace kz
