// Where an installed program finds its data: from its own folder.
#include "platform/program_location.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fakes/temp_folder.h"

namespace kz {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr const char* kData = "../share/kzmotion";

TEST(InstalledDataFolder, IsShareKzmotionBesideTheProgramsBinFolder) {
  TempFolder prefix;
  ASSERT_FALSE(prefix.path().empty());
  fs::create_directories(prefix.Path("bin"));
  const std::string bin = prefix.Path("bin") + "/";
  EXPECT_EQ(InstalledDataFolderOf(bin, "bin", kData), std::nullopt)
      << "no data folder: not an install";

  fs::create_directories(prefix.Path("share/kzmotion"));
  EXPECT_EQ(InstalledDataFolderOf(bin, "bin", kData), bin + "../share/kzmotion/");
  EXPECT_EQ(InstalledDataFolderOf(prefix.Path("bin"), "bin", "../share/kzmotion/"),
            bin + "../share/kzmotion/")
      << "with or without the separators";
  EXPECT_EQ(InstalledDataFolderOf(bin, "bin", ""), std::nullopt);
  EXPECT_EQ(InstalledDataFolderOf("", "bin", kData), std::nullopt);

  prefix.Write("share/other", "a file, not a folder");
  EXPECT_EQ(InstalledDataFolderOf(bin, "bin", "../share/other"), std::nullopt);
}

TEST(InstalledDataFolder, AProgramOutsideTheInstallsBinFolderIsNotInstalled) {
  // A build installed into its own folder: build/share/kzmotion stands, but
  // build/src/kzmotion is still the build's program.
  TempFolder build;
  ASSERT_FALSE(build.path().empty());
  fs::create_directories(build.Path("src"));
  fs::create_directories(build.Path("share/kzmotion"));
  EXPECT_EQ(InstalledDataFolderOf(build.Path("src") + "/", "bin", kData), std::nullopt);
  fs::create_directories(build.Path("bin"));
  EXPECT_EQ(InstalledDataFolderOf(build.Path("bin") + "/", "bin", kData),
            build.Path("bin") + "/../share/kzmotion/");
}

TEST(InstalledDataFolder, TheTestsRunFromABuildFolder) {
  // The tests' programs keep the behaviour of a build: settings beside
  // them, no installed sample.
  EXPECT_EQ(InstalledDataFolder(), std::nullopt);
  EXPECT_EQ(InstalledSampleSetup(), std::nullopt);
}

}  // namespace
}  // namespace kz
