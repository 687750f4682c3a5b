/*
 * Checks that TemporaryFolder returns TMPDIR with one final separator, which it adds only when
 * missing, and keeps the environment's bytes as they are. When TMPDIR is empty or unset it returns
 * /tmp/. Each case's ScopedEnv lasts one loop pass.
 */
#include "platform/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fakes/scoped_env.h"

namespace kz::testing {
namespace {

TEST(TemporaryFolderTest, IsTmpdirElseTmpWithItsFinalSeparator) {
  struct Case {
    const char* tmpdir;
    const char* folder;
  };
  const Case cases[] = {
      {"/var/scratch", "/var/scratch/"},
      {"/var/scratch/", "/var/scratch/"},
      {"relative", "relative/"},
      {"", "/tmp/"},
      {"/\xE3\x83\x86/", "/\xE3\x83\x86/"},  // the environment's bytes, not system text
  };
  for (const Case& c : cases) {
    const ScopedEnv tmpdir("TMPDIR", c.tmpdir);
    EXPECT_EQ(TemporaryFolder(), c.folder) << '"' << c.tmpdir << '"';
  }
  const ScopedEnv restored("TMPDIR", "");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(TemporaryFolder(), "/tmp/");
}

}  // namespace
}  // namespace kz::testing
