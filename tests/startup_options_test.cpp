// The editor's command line.
#include "app/startup_options.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

// Paths are taken as the command line gives them, those no Shift_JIS can
// hold too.
TEST(StartupOptions, FilesAndTheMotionAreTakenAsGiven) {
  std::string error;
  const auto options = ParseStartupOptions(
      {"--setup", "セットアップ.XML", "--settings", "café/k.ini", "~/Müller/ダンス🎵.KZI"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->setupPath, "セットアップ.XML");
  EXPECT_EQ(options->settingsPath, "café/k.ini");
  EXPECT_EQ(options->motionPath, "~/Müller/ダンス🎵.KZI");
  EXPECT_FALSE(options->help);
}

TEST(StartupOptions, WrongCommandLinesSayWhy) {
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--settings"}, "--settings needs a file"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"a.KZI", "b.KZI"}, "only one motion can be opened"},
      {{std::string("a\0b.KZI", 7)}, "cannot use a path holding a NUL character"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseStartupOptions(c.args, error));
    EXPECT_EQ(error, c.reason);
  }
}

}  // namespace
}  // namespace kz
