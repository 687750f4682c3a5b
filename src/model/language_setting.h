#pragma once

#include "model/settings.h"
#include "ui/language.h"

namespace kz {

// The language the settings file names ([GENERAL] LANGUAGE), else the one
// of the locale in this process's environment.
Language SettingsLanguage(const Settings& settings);

}  // namespace kz
