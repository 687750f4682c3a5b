// The recent files kept in the settings: newest first, each once, eight at most.
#include "model/recent_files.h"

#include <gmock/gmock.h>

#include "fakes/temp_folder.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;

// Ten paths are remembered in order; only the eight newest survive, so 1 and 2 fall off and 10
// leads.
TEST(RecentFiles, NewestFirstEachOnceAndEightAtMost) {
  TempFolder folder;
  Settings settings(folder.Path("KZMotion.ini"));
  EXPECT_THAT(ReadRecentFiles(settings), ElementsAre());
  for (int i = 1; i <= 10; ++i) RememberRecentFile(settings, "/m/" + std::to_string(i) + ".KZI");
  EXPECT_THAT(ReadRecentFiles(settings),
              ElementsAre("/m/10.KZI", "/m/9.KZI", "/m/8.KZI", "/m/7.KZI", "/m/6.KZI", "/m/5.KZI",
                          "/m/4.KZI", "/m/3.KZI"));
  // Remembering a listed path again moves it to the front rather than adding a second copy, and
  // the empty path leaves the list as it was.
  RememberRecentFile(settings, "/m/5.KZI");
  RememberRecentFile(settings, "");
  EXPECT_THAT(ReadRecentFiles(settings),
              ElementsAre("/m/5.KZI", "/m/10.KZI", "/m/9.KZI", "/m/8.KZI", "/m/7.KZI", "/m/6.KZI",
                          "/m/4.KZI", "/m/3.KZI"));
  // The list is stored in the settings file under its EDITOR section.
  EXPECT_NE(folder.Read("KZMotion.ini").find("[EDITOR]"), std::string::npos);
}

}  // namespace
}  // namespace kz::testing
