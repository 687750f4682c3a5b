/*
 * Hands the stored LANGUAGE text and the locale environment to ChooseLanguage.
 */
#include "model/language_setting.h"

namespace kz {

Language SettingsLanguage(const Settings& settings) {
  return ChooseLanguage(settings.ReadText(setting::kLanguage), ReadLocaleEnvironment());
}

}  // namespace kz
