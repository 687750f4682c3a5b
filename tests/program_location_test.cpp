// Where an installed program finds its data: from its own folder.
#include "platform/program_location.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fakes/temp_folder.h"

namespace kz {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(InstalledDataFolder, IsShareKzmotionBesideTheProgramsBinFolder) {
  TempFolder prefix;
  ASSERT_FALSE(prefix.path().empty());
  fs::create_directories(prefix.Path("bin"));
  const std::string bin = prefix.Path("bin") + "/";
  EXPECT_EQ(InstalledDataFolderOf(bin, "../share/kzmotion"), std::nullopt)
      << "no data folder: a build folder, not an install";

  fs::create_directories(prefix.Path("share/kzmotion"));
  EXPECT_EQ(InstalledDataFolderOf(bin, "../share/kzmotion"), bin + "../share/kzmotion/");
  EXPECT_EQ(InstalledDataFolderOf(prefix.Path("bin"), "../share/kzmotion/"),
            bin + "../share/kzmotion/")
      << "with or without the separators";
  EXPECT_EQ(InstalledDataFolderOf(bin, ""), std::nullopt);
  EXPECT_EQ(InstalledDataFolderOf("", "../share/kzmotion"), std::nullopt);

  prefix.Write("share/other", "a file, not a folder");
  EXPECT_EQ(InstalledDataFolderOf(bin, "../share/other"), std::nullopt);
}

TEST(InstalledDataFolder, TheTestsRunFromABuildFolder) {
  // The build tree has no share/kzmotion: its programs keep the behaviour
  // of a build (settings beside them, no installed sample).
  EXPECT_EQ(InstalledDataFolder(), std::nullopt);
  EXPECT_EQ(InstalledSampleSetup(), std::nullopt);
}

}  // namespace
}  // namespace kz
