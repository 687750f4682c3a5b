#pragma once

#include <string>
#include <string_view>

namespace kz {

// The language of every text the user reads. Texts written into files
// (program text, block names, pose labels, settings values) never follow it.
enum class Language { kJapanese, kEnglish };

// The language the texts are shown in; Japanese until it is set. Set once at
// start, before any window or message exists.
Language CurrentLanguage();
void SetLanguage(Language language);

// The environment variables the locale is read from, as GNU's gettext reads
// them: the first one set decides.
struct LocaleEnvironment {
  std::string language{};  // LANGUAGE, a list "ja:en"; its first entry counts
  std::string lcAll{};
  std::string lcMessages{};
  std::string lang{};
};

LocaleEnvironment ReadLocaleEnvironment();

// `setting` is the settings file's "ja" or "en"; anything else (empty by
// default) leaves the choice to the locale: Japanese for "ja", "ja_*",
// "ja.*" or "ja@*", English otherwise (also when no variable is set).
Language ChooseLanguage(std::string_view setting, const LocaleEnvironment& environment);

}  // namespace kz
