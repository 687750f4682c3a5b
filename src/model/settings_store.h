#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kz {

// Where the settings' text is kept between runs: the settings file, or a
// stand-in that counts its reads and writes.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The whole text; empty when there is nothing yet, nullopt when something
  // stands there that cannot be read.
  virtual std::optional<std::string> Load() = 0;
  // Replaces the whole text; false, the old one kept, when it cannot.
  virtual bool Save(std::string_view text) = 0;
};

// The file at `path`, replaced atomically on every save. A missing file
// loads empty; a folder, device or unreadable file loads nullopt.
std::unique_ptr<SettingsStore> SettingsFileStore(std::string path);

}  // namespace kz
