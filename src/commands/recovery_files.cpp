#include "commands/recovery_files.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <random>
#include <string_view>

#include "formats/edit_data.h"
#include "platform/file_io.h"
#include "platform/folder_files.h"
#include "platform/local_time.h"
#include "platform/own_folder.h"
#include "platform/paths.h"
#include "platform/program_location.h"
#include "platform/text_encoding.h"

namespace kz {
namespace {

constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kMotionExtension = ".KZI";
constexpr std::string_view kNoteExtension = ".txt";
constexpr std::string_view kLockExtension = ".lock";
constexpr std::string_view kOriginalKey = "original=";
constexpr std::string_view kSavedKey = "saved=";
// Names the editor gives carry up to this many digits.
constexpr std::size_t kMostNumberDigits = 18;
// The longest path a note keeps, the system's own limit on a path.
constexpr std::size_t kMostOriginalBytes = 4096;
// Far more than a note the editor writes: a note longer than this is no
// note of its own, and is never read further.
constexpr std::size_t kMostNoteBytes = 8192;
// Names of the folder looked at, three for each leftover.
constexpr std::size_t kMostFolderNames = 300'000;
// Free names are drawn at random from a billion, so that a folder full of
// leftovers never leaves an editor without one.
constexpr int kNameTries = 64;
constexpr unsigned kMostNameNumber = 999'999'999;
// Nobody else may read an unsaved motion.
constexpr unsigned kPrivateFileMode = 0600;
// Held by the editor asking about the leftovers.
constexpr std::string_view kAskingLockName = "asking.lock";

std::string MotionName(const std::string& base) { return base + std::string(kMotionExtension); }
std::string NoteName(const std::string& base) { return base + std::string(kNoteExtension); }
std::string LockName(const std::string& base) { return base + std::string(kLockExtension); }

// "recovery-N" when `name` is the note of such a name.
std::optional<std::string> NoteBase(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kNoteExtension)) return std::nullopt;
  const std::string_view number =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kNoteExtension.size());
  if (number.empty() || number.size() > kMostNumberDigits ||
      !std::all_of(number.begin(), number.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  return std::string(name.substr(0, name.size() - kNoteExtension.size()));
}

std::string NoteText(const std::string& originalPath) {
  // A name with a line break would come back cut short, and a save would
  // go to the wrong file: such a motion is restored without its file.
  const bool keep = originalPath.size() <= kMostOriginalBytes &&
                    originalPath.find_first_of("\r\n") == std::string::npos;
  return std::string(kOriginalKey) + (keep ? originalPath : "") + "\n" + std::string(kSavedKey) +
         LocalTimeText() + "\n";
}

// The motion's path as the note holds it: UTF-8, as the file system names
// it. Earlier editors wrote it in Shift_JIS; such a path is taken in UTF-8,
// so that saving the restored motion goes to the file it came from.
std::string PathOfNote(std::string_view original) {
  if (IsValidUtf8(original)) return std::string(original);
  return Cp932ToUtf8(original).value_or(std::string());
}

// The note's two lines, "original=PATH" and "saved=TIME", each ended by a
// line feed, and nothing else.
std::optional<Leftover> ParseNote(std::string_view text, std::string base) {
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos) return std::nullopt;
  const std::string_view first = text.substr(0, firstEnd);
  const std::string_view second = text.substr(firstEnd + 1);
  if (!first.starts_with(kOriginalKey) || !second.starts_with(kSavedKey) ||
      second.find('\n') != second.size() - 1)
    return std::nullopt;
  const std::string_view original = first.substr(kOriginalKey.size());
  const std::string_view saved =
      second.substr(kSavedKey.size(), second.size() - 1 - kSavedKey.size());
  if (original.find('\r') != std::string_view::npos || saved.find('\r') != std::string_view::npos)
    return std::nullopt;
  return Leftover{std::move(base), PathOfNote(original), std::string(saved)};
}

}  // namespace

std::optional<std::string> RecoveryFolder() {
  const auto state = UserStateFolder();
  if (!state) return std::nullopt;
  return JoinPath(*state, "KZMotion");
}

RecoveryFile::~RecoveryFile() {
  // Nothing to offer: the name is free again.
  if (!base_.empty() && !written_) RemoveFile(JoinPath(folder_, LockName(base_)));
}

bool RecoveryFile::TakeFreeName(OwnFolder& folder) {
  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<unsigned> numbers(1, kMostNameNumber);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const std::string base = std::string(kPrefix) + std::to_string(numbers(random));
    // A file there belongs to a running editor or waits to be offered.
    if (folder.EntryAt(MotionName(base)) != OwnFolder::Entry::kMissing ||
        folder.EntryAt(NoteName(base)) != OwnFolder::Entry::kMissing)
      continue;
    if (auto lock = FileLock::TryLock(JoinPath(folder_, LockName(base)))) {
      base_ = base;
      lock_ = std::move(lock);
      return true;
    }
  }
  return false;
}

void RecoveryFile::LetGoOfName() {
  Discard();
  RemoveFile(JoinPath(folder_, LockName(base_)));
  lock_.reset();
  base_.clear();
}

bool RecoveryFile::Write(const Motion& motion, const std::string& originalPath) {
  if (written_ && motion == writtenMotion_ && originalPath == writtenOriginal_) return true;
  const auto folder = OwnFolder::OpenPrivate(folder_);
  if (!folder) return false;
  // Once more under a new name when something not of ours took the place
  // of this editor's files.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (base_.empty() && !TakeFreeName(*folder)) return false;
    // The motion first: a note always names a whole motion file.
    auto outcome = folder->Replace(MotionName(base_), EncodeEditData(motion), kPrivateFileMode);
    if (outcome == OwnFolder::Outcome::kDone) {
      written_ = true;
      outcome = folder->Replace(NoteName(base_), NoteText(originalPath), kPrivateFileMode);
    }
    if (outcome == OwnFolder::Outcome::kDone) {
      writtenMotion_ = motion;
      writtenOriginal_ = originalPath;
      return true;
    }
    if (outcome != OwnFolder::Outcome::kNotOwn) return false;
    LetGoOfName();
  }
  return false;
}

void RecoveryFile::Discard() {
  if (!written_) return;
  if (const auto folder = OwnFolder::OpenPrivate(folder_)) {
    folder->Remove(NoteName(base_));
    folder->Remove(MotionName(base_));
  }
  written_ = false;
}

std::string RecoveryFile::path() const {
  return base_.empty() ? std::string() : JoinPath(folder_, MotionName(base_));
}

std::unique_ptr<FileLock> LockLeftovers(const std::string& folder) {
  if (!FolderExists(folder) || !OwnFolder::OpenPrivate(folder)) return nullptr;
  return FileLock::TryLock(JoinPath(folder, kAskingLockName));
}

std::vector<Leftover> FindLeftovers(const std::string& folderPath) {
  std::vector<Leftover> found;
  const auto folder = FolderExists(folderPath) ? OwnFolder::OpenPrivate(folderPath) : nullptr;
  if (!folder) return found;
  for (const std::string& name : folder->Names(kMostFolderNames)) {
    auto base = NoteBase(name);
    if (!base) continue;
    std::string text;
    if (folder->Read(name, kMostNoteBytes, text) != OwnFolder::Outcome::kDone) continue;
    auto leftover = ParseNote(text, std::move(*base));
    if (!leftover || folder->EntryAt(MotionName(leftover->base)) == OwnFolder::Entry::kMissing)
      continue;
    // Its editor runs while it holds the lock; tried and let go at once,
    // so that no file stays open however many there are.
    if (!FileLock::TryLock(JoinPath(folderPath, LockName(leftover->base)))) continue;
    found.push_back(std::move(*leftover));
  }
  std::sort(found.begin(), found.end(), [](const Leftover& a, const Leftover& b) {
    return a.savedAt != b.savedAt ? a.savedAt > b.savedAt : a.base > b.base;
  });
  return found;
}

std::string LeftoverMotionPath(const std::string& folder, const Leftover& leftover) {
  return JoinPath(folder, MotionName(leftover.base));
}

std::variant<Motion, LeftoverFault> ReadLeftover(const std::string& folderPath,
                                                 const Leftover& leftover, int maxPose) {
  const auto folder = OwnFolder::OpenPrivate(folderPath);
  if (!folder) return LeftoverFault::kUnreadable;
  std::string bytes;
  switch (folder->Read(MotionName(leftover.base), kMaxEditDataBytes, bytes)) {
    case OwnFolder::Outcome::kDone:
      break;
    case OwnFolder::Outcome::kNotOwn:
      return LeftoverFault::kNotOwn;
    case OwnFolder::Outcome::kTooLarge:
      return LeftoverFault::kTooLarge;
    case OwnFolder::Outcome::kFailed:
      return LeftoverFault::kUnreadable;
  }
  // Read whatever its pose count, to tell a motion longer than the settings
  // allow from a file that is no edit data; its size bounds the poses.
  auto motion = DecodeEditData(bytes, std::numeric_limits<int>::max());
  if (!motion) return LeftoverFault::kNotEditData;
  if (motion->poses.size() > static_cast<std::size_t>(std::max(maxPose, 0)))
    return LeftoverFault::kTooManyPoses;
  return std::move(*motion);
}

bool DiscardLeftover(const std::string& folderPath, const Leftover& leftover) {
  const auto folder = OwnFolder::OpenPrivate(folderPath);
  if (!folder) return false;
  // Held while its files go, so that no editor takes the name meanwhile;
  // an editor holding it is running, and its files are no leftover.
  const auto lock = FileLock::TryLock(JoinPath(folderPath, LockName(leftover.base)));
  if (!lock) return false;
  // The note first: without it nothing is offered.
  const bool gone = folder->Remove(NoteName(leftover.base));
  folder->Remove(MotionName(leftover.base));
  folder->Remove(LockName(leftover.base));
  return gone;
}

}  // namespace kz
