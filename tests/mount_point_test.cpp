// The root of the file system holding a path: resolved for a file the
// system writes at a card's root, as written for a path the robot names from
// its card's root.
#include "platform/mount_point.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fakes/temp_folder.h"

namespace kz::testing {
namespace {

namespace fs = std::filesystem;

TEST(FileSystemRootTest, ResolvedFindsTheRootOfTheFileSystemHoldingAPath) {
  TempFolder folder;
  const std::string root = FileSystemRootOf(folder.path());
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.back(), '/');
  const std::string canonical = fs::canonical(folder.path()).string() + "/";
  EXPECT_TRUE(canonical.starts_with(root)) << root << " above " << canonical;
  EXPECT_EQ(FileSystemRootOf("/"), "/");
  EXPECT_EQ(FileSystemRootOf("/proc/self/status"), "/proc/");
  EXPECT_EQ(FileSystemRootOf(folder.Path("missing")), "");
  EXPECT_EQ(FileSystemRootOf(""), "");
}

TEST(FileSystemRootTest, AsWrittenIsTheTopOfTheFileSystemHoldingThePath) {
  constexpr RootLookup kAsWritten = RootLookup::kAsWritten;
  EXPECT_EQ(FileSystemRootOf("/", kAsWritten), "/");
  EXPECT_EQ(FileSystemRootOf("/proc/self/status", kAsWritten), "/proc/");
  EXPECT_EQ(FileSystemRootOf("/proc/no/such/file.wav", kAsWritten), "/proc/")
      << "missing parts are skipped";
  TempFolder folder;
  const std::string root = FileSystemRootOf(folder.Path("x.wav"), kAsWritten);
  EXPECT_TRUE(folder.Path("x.wav").starts_with(root)) << root;
  EXPECT_EQ(root.back(), '/');
}

TEST(FileSystemRootTest, OnlyTheResolvedLookupFollowsALink) {
  TempFolder folder;
  fs::create_directory_symlink("/proc/self", folder.Path("card"));
  const std::string link = folder.Path("card/status");
  EXPECT_EQ(FileSystemRootOf(link), "/proc/");
  // As written, the other file system begins at the link itself: what
  // follows it still names the file.
  EXPECT_EQ(FileSystemRootOf(link, RootLookup::kAsWritten), folder.Path("card/"));
}

}  // namespace
}  // namespace kz::testing
