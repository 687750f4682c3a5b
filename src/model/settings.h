#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "model/setting_keys.h"
#include "model/settings_store.h"

namespace kz {

// The settings file KZMotion.ini, with the semantics of the platform's classic
// INI functions. The file is read once, when the value is made, and every
// read after comes from memory; each change is written at once, the whole
// file replaced atomically. A missing or unreadable file reads as an empty
// one: every key takes its default. The file is written in UTF-8 and read as
// UTF-8 when it is well-formed UTF-8, else as Shift_JIS. Values are UTF-8.
//
// One value is made at start and passed down: it cannot be copied, so no
// part of the program works on a copy that misses the changes of another.
class Settings {
 public:
  // A read-only file is never written: its writes report success and
  // change nothing (the command-line tool works so).
  explicit Settings(std::string path, bool readOnly = false);
  // The same over another store (tests count its reads and writes).
  Settings(std::string path, std::unique_ptr<SettingsStore> store, bool readOnly = false);

  Settings(Settings&&) noexcept;
  Settings& operator=(Settings&&) noexcept;
  ~Settings();

  const std::string& path() const { return path_; }
  bool readOnly() const { return readOnly_; }

  // The default when the key is missing; otherwise the value's leading decimal
  // number, 0 when the value does not start with a digit (no sign is read, so
  // "-5" reads 0). Longer numbers wrap around modulo 2^32, as the platform's
  // reader does.
  int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;

  // On exactly when the integer reads 1.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // The default when the key is missing; the text is cut to `capacity` - 1
  // bytes, never inside a character.
  std::string ReadText(std::string_view section, std::string_view key,
                       std::string_view defaultValue, std::size_t capacity) const;

  // Creates the file, the section or the key as needed; nothing is ever
  // deleted. The file is rewritten atomically (once for all the writes of a
  // SettingsChange). Returns false, leaving the file and the values read as
  // they were, when it could not be written, when the file stood there but
  // could not be read, or when the entry could break the file's lines or is
  // no UTF-8 (see IsWritableIniEntry).
  bool WriteText(std::string_view section, std::string_view key, std::string_view value);

  // Integers are written whole, as plain decimal text.
  bool WriteInt(std::string_view section, std::string_view key, int value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);

  // The same, by an entry of the key table (model/setting_keys.h) and its
  // default and capacity.
  int ReadInt(const IntSetting& setting) const;
  bool ReadBool(const BoolSetting& setting) const;
  std::string ReadText(const TextSetting& setting) const;
  // For the keys whose default the reader computes.
  std::string ReadText(const TextSetting& setting, std::string_view defaultValue) const;
  bool WriteInt(const IntSetting& setting, int value);
  bool WriteBool(const BoolSetting& setting, bool value);
  bool WriteText(const TextSetting& setting, std::string_view value);

 private:
  friend class SettingsChange;
  // Writes what changed since the last store, once no SettingsChange holds
  // it back; on a failure the values go back to the stored ones.
  bool StoreChanges();

  std::string path_;
  std::unique_ptr<SettingsStore> store_;
  bool readOnly_ = false;
  bool readable_ = true;  // false: the file stood there but could not be read
  std::string text_;      // the values read and written
  std::string stored_;    // the text the store holds
  int heldBack_ = 0;      // SettingsChange values alive
};

// The writes made while it lives go to the file as one rewrite when it ends:
// a command that changes several keys replaces the file once. Nested ones
// write when the outermost ends.
class SettingsChange {
 public:
  explicit SettingsChange(Settings& settings) : settings_(settings) { ++settings_.heldBack_; }
  ~SettingsChange();
  SettingsChange(const SettingsChange&) = delete;
  SettingsChange& operator=(const SettingsChange&) = delete;

 private:
  Settings& settings_;
};

}  // namespace kz
