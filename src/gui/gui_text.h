#pragma once

#include <QString>
#include <string>

#include "ui/local_text.h"

namespace kz {

// CP932 text (the robot's names, the pose clipboard, file dialog requests) to
// and from UTF-16. Text that cannot be converted shows as U+FFFD rather than
// vanishing.
QString FromSystemText(const std::string& cp932);
std::string ToSystemText(const QString& text);

// A text of the window in the language in use.
inline QString UiText(const LocalText& text) { return QString::fromUtf8(Localized(text)); }

}  // namespace kz
