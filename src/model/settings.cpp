#include "model/settings.h"

#include <cstdint>
#include <optional>

#include "model/ini_text.h"
#include "platform/text_encoding.h"

namespace kz {
namespace {

// The leading decimal digits after blanks; no sign is taken, so "-5" reads 0.
// More digits than fit wrap around modulo 2^32, as the platform's own reader
// does: a file it wrote or read reads the same here, and no length of digits
// can overflow a signed value.
int LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::uint32_t number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    number = static_cast<std::uint32_t>(number * 10u + static_cast<std::uint32_t>(text[i] - '0'));
  }
  return static_cast<int>(number);
}

// The settings file's text as UTF-8: a well-formed UTF-8 file is UTF-8, any
// other is Shift_JIS, as earlier editors wrote it. One that is neither is
// kept as it is: its lines stay as they were until they are written.
std::string AsUtf8(std::string bytes) {
  if (IsValidUtf8(bytes)) return bytes;
  return Cp932ToUtf8(bytes).value_or(std::move(bytes));
}

}  // namespace

Settings::Settings(std::string path, bool readOnly)
    : Settings(path, SettingsFileStore(path), readOnly) {}

Settings::Settings(std::string path, std::unique_ptr<SettingsStore> store, bool readOnly)
    : path_(std::move(path)), store_(std::move(store)), readOnly_(readOnly) {
  auto loaded = store_->Load();
  readable_ = loaded.has_value();
  text_ = AsUtf8(std::move(loaded).value_or(std::string()));
  stored_ = text_;
}

Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(Settings&&) noexcept = default;
Settings::~Settings() = default;

int Settings::ReadInt(std::string_view section, std::string_view key, int defaultValue) const {
  const auto value = FindIniValue(text_, section, key);
  return value ? LeadingNumber(*value) : defaultValue;
}

bool Settings::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInt(section, key, defaultValue ? 1 : 0) == 1;
}

std::string Settings::ReadText(std::string_view section, std::string_view key,
                               std::string_view defaultValue, std::size_t capacity) const {
  if (capacity == 0) return std::string();
  const auto value = FindIniValue(text_, section, key);
  return std::string(Utf8Prefix(value ? std::string_view(*value) : defaultValue, capacity - 1));
}

bool Settings::WriteText(std::string_view section, std::string_view key, std::string_view value) {
  if (readOnly_) return true;
  if (!readable_ || !IsWritableIniEntry(section, key, value)) return false;
  text_ = SetIniValue(text_, section, key, value);
  return heldBack_ > 0 || StoreChanges();
}

bool Settings::StoreChanges() {
  if (text_ == stored_) return true;
  if (!store_->Save(text_)) {
    text_ = stored_;
    return false;
  }
  stored_ = text_;
  return true;
}

SettingsChange::~SettingsChange() {
  if (--settings_.heldBack_ == 0) settings_.StoreChanges();
}

bool Settings::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteText(section, key, std::to_string(value));
}

bool Settings::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteText(section, key, value ? "1" : "0");
}

int Settings::ReadInt(const IntSetting& setting) const {
  return ReadInt(setting.section, setting.key, setting.defaultValue);
}

bool Settings::ReadBool(const BoolSetting& setting) const {
  return ReadBool(setting.section, setting.key, setting.defaultValue);
}

std::string Settings::ReadText(const TextSetting& setting) const {
  return ReadText(setting, setting.defaultValue);
}

std::string Settings::ReadText(const TextSetting& setting, std::string_view defaultValue) const {
  return ReadText(setting.section, setting.key, defaultValue, setting.capacity);
}

bool Settings::WriteInt(const IntSetting& setting, int value) {
  return WriteInt(setting.section, setting.key, value);
}

bool Settings::WriteBool(const BoolSetting& setting, bool value) {
  return WriteBool(setting.section, setting.key, value);
}

bool Settings::WriteText(const TextSetting& setting, std::string_view value) {
  return WriteText(setting.section, setting.key, value);
}

}  // namespace kz
