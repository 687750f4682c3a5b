/*
 * Keeps one language for the whole process and chooses it from a setting or the locale environment
 * variables. An explicit "ja" or "en" setting wins. Otherwise the first non-empty of LANGUAGE's
 * first entry, LC_ALL, LC_MESSAGES and LANG decides.
 */
#include "ui/language.h"

#include <cstdlib>

namespace kz {
namespace {

// One language for the whole process, as the texts come from everywhere.
Language current = Language::kJapanese;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsJapaneseLocale(std::string_view locale) {
  if (!locale.starts_with("ja")) return false;
  // "ja", "ja_JP.UTF-8", "ja.UTF-8" and "ja@x" count as Japanese; "jam" does not.
  return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@';
}

}  // namespace

Language CurrentLanguage() { return current; }

void SetLanguage(Language language) { current = language; }

LocaleEnvironment ReadLocaleEnvironment() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

Language ChooseLanguage(std::string_view setting, const LocaleEnvironment& environment) {
  if (setting == "ja") return Language::kJapanese;
  if (setting == "en") return Language::kEnglish;
  // With no colon, find gives npos and substr keeps the whole value.
  const std::string_view first =
      std::string_view(environment.language).substr(0, environment.language.find(':'));
  for (const std::string_view locale :
       {first, std::string_view(environment.lcAll), std::string_view(environment.lcMessages),
        std::string_view(environment.lang)}) {
    // The first non-empty entry decides even when it is not Japanese. So LANGUAGE "en:ja" with
    // LANG "ja_JP" gives English.
    if (!locale.empty()) return IsJapaneseLocale(locale) ? Language::kJapanese : Language::kEnglish;
  }
  return Language::kEnglish;
}

}  // namespace kz
