/*
 * Loads the user's figure file from beside the settings file. On any fault it returns the standard
 * figure along with the fault, the path and, for a parse failure, the bad line.
 */
#include "commands/figure_file.h"

#include "platform/file_io.h"
#include "platform/paths.h"

namespace kz {
namespace {

FigureFile Standard(FigureFileFault fault, const std::string& path, int line = 0) {
  return {StandardFigure(), {}, FigureFileError{fault, path, line}};
}

}  // namespace

std::string FigureFilePath(const std::string& settingsPath) {
  return JoinPath(FolderOf(settingsPath), kFigureFileName);
}

FigureFile LoadFigureFile(const std::string& settingsPath) {
  const std::string path = FigureFilePath(settingsPath);
  // Having no user file is not a fault: the standard figure comes back with no error.
  if (!PathExists(path)) return {StandardFigure(), {}, std::nullopt};
  std::string text;
  // One byte more than is accepted tells a file at the limit from a longer one.
  if (!ReadWholeFile(path, text, kMaxFigureFileBytes + 1))
    return Standard(FigureFileFault::kUnreadable, path);
  if (text.size() > kMaxFigureFileBytes) return Standard(FigureFileFault::kTooLarge, path);
  int badLine = 0;
  const auto data = ParseFigureData(text, &badLine);
  if (!data) return Standard(FigureFileFault::kNotUnderstood, path, badLine);
  return {*data, path, std::nullopt};
}

}  // namespace kz
