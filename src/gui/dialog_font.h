#pragma once

#include <QFont>

namespace kz {

// The font every window of the editor is laid out in, for the language in
// use: a proportional Japanese gothic, as the robot's users know from their
// system; in English a Latin face, with the Japanese ones for Japanese text.
QFont DialogFont();

}  // namespace kz
