#include "model/settings_store.h"

#include "platform/file_io.h"

namespace kz {
namespace {

class FileStore : public SettingsStore {
 public:
  explicit FileStore(std::string path) : path_(std::move(path)) {}

  std::optional<std::string> Load() override {
    std::string contents;
    if (ReadWholeFile(path_, contents)) return contents;
    // Something that exists but cannot be read must never be replaced by a
    // file holding only the keys written since.
    if (PathExists(path_)) return std::nullopt;
    return std::string();
  }

  bool Save(std::string_view text) override { return WriteFileAtomically(path_, text); }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<SettingsStore> SettingsFileStore(std::string path) {
  return std::make_unique<FileStore>(std::move(path));
}

}  // namespace kz
