#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// A folder whose files are handled by name and never through a link at the
// name: a file is read, replaced or removed only when it is a regular file
// of the user's own. A link or file someone else put there (in a shared
// output folder, say) can then neither make us write into a file elsewhere
// nor make us read or remove what is not ours. The folder is held open while
// the object lives, so that every name means the same folder even when its
// path is changed meanwhile. Names are one component each.
class OwnFolder {
 public:
  // What stands at a name: nothing, a regular file of the user's own, or
  // anything else (a link, a folder, a device, another user's file).
  enum class Entry { kMissing, kOwnFile, kOther };
  enum class Outcome {
    kDone,
    kNotOwn,    // something at the name that is not the user's own regular file
    kTooLarge,  // a file longer than asked for
    kFailed,    // missing, unreadable, or the system refused
  };

  // The folder at `path`, made with its missing parents. A link
  // naming the folder itself is followed, as the user named it. Null when it
  // cannot be made or opened, or is no folder.
  static std::unique_ptr<OwnFolder> Open(const std::string& path);
  // The same for a folder only the user may enter: it must be the user's
  // own and not a link; it is made with mode 0700, or set to it.
  static std::unique_ptr<OwnFolder> OpenPrivate(const std::string& path);
  ~OwnFolder();
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;

  Entry EntryAt(std::string_view name) const;
  // Reads the user's own regular file `name`, at most `maxBytes`: a longer
  // one is kTooLarge, and what lies beyond is never read.
  Outcome Read(std::string_view name, std::size_t maxBytes, std::string& contents) const;
  // Writes `contents` whole to a new file of `mode` (less the umask) in the
  // folder, synced, then renames it over `name`: only when nothing stands
  // there or the user's own regular file does (kNotOwn otherwise). A failure
  // leaves what was there.
  Outcome Replace(std::string_view name, std::string_view contents, unsigned mode);
  // Removes `name` when it is the user's own regular file; true when nothing
  // stands there afterwards.
  bool Remove(std::string_view name);
  // The names in the folder (as the file system has them), at
  // most `most` of them, in no particular order.
  std::vector<std::string> Names(std::size_t most) const;

 private:
  explicit OwnFolder(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace kz
