#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>

namespace kz {

// Where the main window stood and how large it was, as the settings keep it
// between runs: "x,y,width,height", the top-left corner of its frame and the
// size of its content, in pixels.

// Room the window manager's frame (title bar and borders) takes around the
// content, as much as a window must leave free on its screen.
inline constexpr QSize kWindowFrameRoom{16, 48};

// The geometry of such a text; nullopt for anything else (a size must be
// positive).
std::optional<QRect> ParseWindowGeometry(const std::string& text);
std::string FormatWindowGeometry(const QRect& geometry);

// Whether a window of that geometry, its frame included, lies inside one of
// `screens` (their free areas, without panels).
bool FitsOnAScreen(const QRect& geometry, const QList<QRect>& screens);

}  // namespace kz
