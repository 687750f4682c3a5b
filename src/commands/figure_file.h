#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "figure/figure_data.h"

namespace kz {

// The figure a user has fitted to their robot lives beside the settings file
// under this name; the program carries the standard one.
inline constexpr const char* kFigureFileName = "kazo_figure.txt";

// A figure file is a page of text: anything longer is no figure file, and
// is refused before it is read whole.
inline constexpr std::size_t kMaxFigureFileBytes = 64u << 10;

// Why a user's figure file was left aside.
enum class FigureFileFault {
  kUnreadable,     // not a regular file, or it cannot be read
  kTooLarge,       // beyond kMaxFigureFileBytes
  kNotUnderstood,  // a line not understood, or an entry missing
};

struct FigureFileError {
  FigureFileFault fault = FigureFileFault::kUnreadable;
  std::string path;
  int line = 0;  // kNotUnderstood: the line, or 0 when an entry is missing
};

// The figure the preview draws. A faulty user file never stops the preview:
// it draws the standard figure, and the window or the command line shows
// `error` as it shows things.
struct FigureFile {
  FigureData data;
  std::string path;  // the user's file in use ; empty for the standard figure
  std::optional<FigureFileError> error;
};

// Where the user's figure file would be: kazo_figure.txt in the folder of
// the settings file at `settingsPath`.
std::string FigureFilePath(const std::string& settingsPath);

// The user's figure from FigureFilePath when there is such a file, else the
// standard figure.
FigureFile LoadFigureFile(const std::string& settingsPath);

}  // namespace kz
