/*
 * Holds a folder open by descriptor and reaches its files by one-component name through the *at
 * calls, so renaming the path or a link at a name cannot redirect them. Each operation first
 * classifies the name with fstatat without following links: missing, the effective user's regular
 * file, or other. Reads reopen with O_NOFOLLOW and check type, owner and size again on the
 * descriptor; replacement writes a hidden temporary, syncs it, checks the name again and renames
 * over it.
 */
#include "platform/own_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <random>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/program_location.h"

namespace kz {
namespace {

// Tries at a free temporary name before giving up: each is one of 2^64.
constexpr int kTemporaryNameTries = 16;

// The file system's name for one component; nullopt for a path, "." or "..".
std::optional<std::string> NativeName(std::string_view name) {
  // Rejecting '/' and NUL keeps the name one component the system sees whole; "." and ".." would
  // name the folder or its parent.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
    return std::nullopt;
  return std::string(name);
}

bool IsOwnRegular(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

OwnFolder::Entry EntryOf(int folder, const std::string& native) {
  struct stat info {};
  // Any failure but ENOENT, such as a denied lookup, counts as kOther, so callers refuse rather
  // than act.
  if (::fstatat(folder, native.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? OwnFolder::Entry::kMissing : OwnFolder::Entry::kOther;
  return IsOwnRegular(info) ? OwnFolder::Entry::kOwnFile : OwnFolder::Entry::kOther;
}

// A name no one has reason to take: hidden, after the file it becomes.
std::string TemporaryName(const std::string& native) {
  // Seeded once; each call takes one 64-bit value and appends its 16 hex digits lowest first, so
  // "log" becomes ".log." followed by 16 digits.
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name = "." + native + ".";
  for (std::uint64_t value = random(), i = 0; i < 16; ++i, value >>= 4)
    name += kDigits[value & 0xF];
  return name;
}

int OpenFolder(const std::string& native, int extraFlags) {
  return ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | extraFlags);
}

}  // namespace

std::unique_ptr<OwnFolder> OwnFolder::Open(const std::string& path) {
  const auto native = NativePath(path);
  if (!native || !CreateFolders(path)) return nullptr;
  const int fd = OpenFolder(*native, 0);
  return fd < 0 ? nullptr : std::unique_ptr<OwnFolder>(new OwnFolder(fd));
}

std::unique_ptr<OwnFolder> OwnFolder::OpenPrivate(const std::string& path) {
  auto native = NativePath(path);
  if (!native) return nullptr;
  while (native->size() > 1 && native->back() == '/') native->pop_back();
  // Trailing slashes are stripped first so that the last component is the folder's own name for
  // FolderOf, mkdir and O_NOFOLLOW.
  const std::string parent = FolderOf(*native);
  if (!parent.empty()) {
    if (!CreateFolders(parent)) return nullptr;
  }
  // EEXIST is accepted: an existing folder is judged by its owner and mode below.
  if (::mkdir(native->c_str(), 0700) != 0 && errno != EEXIST) return nullptr;
  const int fd = OpenFolder(*native, O_NOFOLLOW);
  if (fd < 0) return nullptr;
  // Owned from here, so each early return below closes the descriptor.
  std::unique_ptr<OwnFolder> folder(new OwnFolder(fd));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) return nullptr;
  // A folder made by an earlier version, or by hand, is closed now.
  if ((info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) return nullptr;
  return folder;
}

OwnFolder::~OwnFolder() { ::close(fd_); }

OwnFolder::Entry OwnFolder::EntryAt(std::string_view name) const {
  const auto native = NativeName(name);
  return native ? EntryOf(fd_, *native) : Entry::kOther;
}

OwnFolder::Outcome OwnFolder::Read(std::string_view name, std::size_t maxBytes,
                                   std::string& contents) const {
  const auto native = NativeName(name);
  if (!native) return Outcome::kFailed;
  // Looked at before opening: a device is never opened at all.
  switch (EntryOf(fd_, *native)) {
    case Entry::kMissing:
      return Outcome::kFailed;
    // kOther that is a regular file is another user's file; any other type, or a failed lookup, is
    // plain failure.
    case Entry::kOther: {
      struct stat info {};
      const bool regular =
          ::fstatat(fd_, native->c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
      return regular ? Outcome::kNotOwn : Outcome::kFailed;
    }
    case Entry::kOwnFile:
      break;
  }
  // The entry may change after the check: O_NOFOLLOW refuses a link put there meanwhile,
  // O_NONBLOCK keeps a FIFO from blocking, and the descriptor is checked again below.
  const int fd =
      ::openat(fd_, native->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Outcome::kFailed;
  struct stat info {};
  Outcome outcome = Outcome::kDone;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    outcome = Outcome::kFailed;
  else if (info.st_uid != ::geteuid())
    outcome = Outcome::kNotOwn;
  else if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
    outcome = Outcome::kTooLarge;
  std::string data;
  char buffer[65536];
  // One byte past the limit tells a file that grew meanwhile.
  while (outcome == Outcome::kDone && data.size() <= maxBytes) {
    // Asks for at most maxBytes + 1 in total: with maxBytes 10, an 11-byte file reads 11 and
    // becomes kTooLarge, while a 10-byte one ends at a zero-byte read.
    const std::size_t want = std::min(sizeof buffer, maxBytes + 1 - data.size());
    const ssize_t got = ::read(fd, buffer, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) outcome = Outcome::kFailed;
    if (got <= 0) break;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (outcome == Outcome::kDone && data.size() > maxBytes) outcome = Outcome::kTooLarge;
  if (outcome == Outcome::kDone) contents = std::move(data);
  return outcome;
}

OwnFolder::Outcome OwnFolder::Replace(std::string_view name, std::string_view contents,
                                      unsigned mode) {
  const auto native = NativeName(name);
  if (!native) return Outcome::kFailed;
  // A missing name or the user's own file may be replaced; anything else is refused before a
  // temporary is made.
  if (EntryOf(fd_, *native) == Entry::kOther) return Outcome::kNotOwn;
  std::string temporary;
  int fd = -1;
  // O_CREAT with O_EXCL only succeeds on a free name; EEXIST draws another random name, and any
  // other error fails at once.
  for (int attempt = 0; attempt < kTemporaryNameTries && fd < 0; ++attempt) {
    temporary = TemporaryName(*native);
    fd = ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode & 0777));
    if (fd < 0 && errno != EEXIST) return Outcome::kFailed;
  }
  if (fd < 0) return Outcome::kFailed;
  const bool written = WriteFullyAt(fd, 0, contents) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  // Looked at again just before: the rename itself replaces a link put
  // there meanwhile rather than following it, so nothing elsewhere is
  // written in any case.
  const bool free = EntryOf(fd_, *native) != Entry::kOther;
  // On any failure the temporary is removed and the previous file stays; a name taken by something
  // else meanwhile is reported as kNotOwn.
  if (!written || !closed || !free ||
      ::renameat(fd_, temporary.c_str(), fd_, native->c_str()) != 0) {
    ::unlinkat(fd_, temporary.c_str(), 0);
    return free ? Outcome::kFailed : Outcome::kNotOwn;
  }
  return Outcome::kDone;
}

bool OwnFolder::Remove(std::string_view name) {
  const auto native = NativeName(name);
  if (!native) return false;
  // Missing counts as done; a link or another user's file is left alone and reported as false.
  switch (EntryOf(fd_, *native)) {
    case Entry::kMissing:
      return true;
    case Entry::kOther:
      return false;
    case Entry::kOwnFile:
      break;
  }
  return ::unlinkat(fd_, native->c_str(), 0) == 0 || errno == ENOENT;
}

std::vector<std::string> OwnFolder::Names(std::size_t most) const {
  std::vector<std::string> names;
  // A duplicate goes to fdopendir, which owns it from then on and closes it in closedir, so fd_
  // stays open for the object.
  const int listingFd = ::dup(fd_);
  if (listingFd < 0) return names;
  DIR* listing = ::fdopendir(listingFd);
  if (!listing) {
    ::close(listingFd);
    return names;
  }
  // From the start, whatever an earlier listing of the same folder read.
  ::rewinddir(listing);
  // Stops at `most` names; "." and ".." are skipped and not counted.
  while (names.size() < most) {
    const dirent* entry = ::readdir(listing);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(std::string(name));
  }
  ::closedir(listing);
  return names;
}

}  // namespace kz
