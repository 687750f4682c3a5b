/*
 * Keeps the recent motions in the kRecentFiles settings, newest first, rewriting the whole list on
 * each change.
 */
#include "model/recent_files.h"

#include <algorithm>

namespace kz {

std::vector<std::string> ReadRecentFiles(const Settings& settings) {
  std::vector<std::string> files;
  for (const TextSetting& entry : setting::kRecentFiles) {
    std::string path = settings.ReadText(entry);
    if (!path.empty()) files.push_back(std::move(path));
  }
  return files;
}

void RememberRecentFile(Settings& settings, const std::string& path) {
  if (path.empty()) return;
  std::vector<std::string> files = ReadRecentFiles(settings);
  if (!files.empty() && files.front() == path) return;  // nothing to rewrite
  // Removing and reinserting moves a known path to the front: [a, b, c] with c gives [c, a, b].
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), path);
  const SettingsChange change(settings);
  // Slots past the list are written empty, so a ninth path pushes out the oldest.
  for (std::size_t i = 0; i < setting::kRecentFiles.size(); ++i)
    settings.WriteText(setting::kRecentFiles[i], i < files.size() ? files[i] : std::string());
}

}  // namespace kz
