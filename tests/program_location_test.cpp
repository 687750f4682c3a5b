// Where an installed program finds its data: from its own folder.
#include "platform/program_location.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fakes/temp_folder.h"
#include "platform/file_io.h"

namespace kz {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The data folder relative to the program's folder, given without a trailing separator.
constexpr const char* kData = "../share/kzmotion";

std::string TextOf(const std::string& path) {
  std::string text;
  // Reads at most 1 << 20 bytes; "<unreadable>" on failure makes a comparison fail visibly rather
  // than pass on two empty strings.
  return ReadWholeFile(path, text, 1 << 20) ? text : "<unreadable>";
}

TEST(InstalledDataFolder, IsShareKzmotionBesideTheProgramsBinFolder) {
  TempFolder prefix;
  ASSERT_FALSE(prefix.path().empty());
  fs::create_directories(prefix.Path("bin"));
  const std::string bin = prefix.Path("bin") + "/";
  // A bin folder alone does not count as an install: the data folder must exist too.
  EXPECT_EQ(InstalledDataFolderOf(bin, "bin", kData), std::nullopt)
      << "no data folder: not an install";

  fs::create_directories(prefix.Path("share/kzmotion"));
  // The result joins the program folder as given to the relative path and ends with a separator.
  EXPECT_EQ(InstalledDataFolderOf(bin, "bin", kData), bin + "../share/kzmotion/");
  // A program folder without its trailing slash and a relative path with one give the same result.
  EXPECT_EQ(InstalledDataFolderOf(prefix.Path("bin"), "bin", "../share/kzmotion/"),
            bin + "../share/kzmotion/")
      << "with or without the separators";
  // An empty relative path or an empty program folder never yields a folder.
  EXPECT_EQ(InstalledDataFolderOf(bin, "bin", ""), std::nullopt);
  EXPECT_EQ(InstalledDataFolderOf("", "bin", kData), std::nullopt);

  prefix.Write("share/other", "a file, not a folder");
  // A file at the data path does not count; it must be a folder.
  EXPECT_EQ(InstalledDataFolderOf(bin, "bin", "../share/other"), std::nullopt);
}

TEST(InstalledDataFolder, AProgramOutsideTheInstallsBinFolderIsNotInstalled) {
  // A build installed into its own folder: build/share/kzmotion stands, but
  // build/src/kzmotion is still the build's program.
  TempFolder build;
  ASSERT_FALSE(build.path().empty());
  fs::create_directories(build.Path("src"));
  fs::create_directories(build.Path("share/kzmotion"));
  // A data folder is not enough: the program's folder must itself be named as the second argument.
  EXPECT_EQ(InstalledDataFolderOf(build.Path("src") + "/", "bin", kData), std::nullopt);
  fs::create_directories(build.Path("bin"));
  EXPECT_EQ(InstalledDataFolderOf(build.Path("bin") + "/", "bin", kData),
            build.Path("bin") + "/../share/kzmotion/");
}

TEST(InstalledDataFolder, TheTestsRunFromABuildFolder) {
  // The tests' programs keep the behaviour of a build: settings beside
  // them, the sample the build keeps rather than an installed one.
  EXPECT_EQ(InstalledDataFolder(), std::nullopt);
  const auto sample = SampleSetup();
  ASSERT_TRUE(sample.has_value()) << "a build offers its sample setup";
  // The sample found is compared by content with the one in the source tree.
  EXPECT_EQ(TextOf(*sample), TextOf(KZ_SOURCE_DIR "/samples/STARTUP.XML"));
}

TEST(SampleSetup, AnInstalledOrABuiltProgramFindsItsOwn) {
  TempFolder tree;
  ASSERT_FALSE(tree.path().empty());
  fs::create_directories(tree.Path("bin"));
  fs::create_directories(tree.Path("src"));
  const std::string bin = tree.Path("bin") + "/";
  const std::string src = tree.Path("src") + "/";
  EXPECT_EQ(SampleSetupOf(bin), std::nullopt);
  EXPECT_EQ(SampleSetupOf(src), std::nullopt);
  fs::create_directories(tree.Path("share/kzmotion"));
  // A data folder without STARTUP.XML gives nothing.
  EXPECT_EQ(SampleSetupOf(bin), std::nullopt) << "a data folder without the sample";

  tree.Write("share/kzmotion/STARTUP.XML", "sample");
  for (const std::string& programs : {bin, src})
    EXPECT_EQ(SampleSetupOf(programs), programs + kData + "/STARTUP.XML") << programs;
  // An empty program folder finds no sample.
  EXPECT_EQ(SampleSetupOf(""), std::nullopt);
}

}  // namespace
}  // namespace kz
