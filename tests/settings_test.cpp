/*
 * These tests cover an INI-style settings store that loads its file once when constructed and
 * rewrites it on each write, keeping every untouched byte. Reads match section and key ignoring
 * case, parse integers as unsigned decimal wrapped to 32 bits, treat only the number 1 as true,
 * and cut text to a buffer capacity on character boundaries. A SettingsChange holds writes until
 * the outermost one ends, then saves once; a failed save restores the values the file holds, and a
 * read-only store accepts writes without keeping them. The location tests pick the program folder
 * when it is writable and otherwise a KZMotion folder under the configuration folder.
 */
#include "model/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "fakes/counting_settings_store.h"
#include "fakes/scoped_env.h"
#include "fakes/temp_folder.h"
#include "model/settings_location.h"
#include "platform/program_location.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

using testing::ScopedEnv;
using testing::TempFolder;

// Lists direct children only, so a test can prove that a write left no stray file behind.
std::set<std::string> Entries(const TempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    names.insert(entry.path().filename().string());
  return names;
}

class SettingsTest : public ::testing::Test {
 protected:
  // An empty path means the temporary folder could not be created.
  void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

  // A settings file holding `bytes`.
  Settings With(const std::string& bytes) {
    // The file must exist before construction, because Settings loads it only then.
    temp_.Write("KZMotion.ini", bytes);
    return Settings(file_);
  }

  TempFolder temp_;
  // This relies on declaration order: temp_ is built before this initialiser uses it.
  std::string file_ = temp_.Path("KZMotion.ini");
};

// Covers an absent file, a missing parent folder and a directory. Passing opposite bool defaults
// shows that no value was read at all.
TEST_F(SettingsTest, MissingOrUnreadableFileGivesDefaults) {
  fs::create_directory(temp_.Path("folder"));
  for (const std::string& path :
       {file_, temp_.Path("no/such/KZMotion.ini"), temp_.Path("folder")}) {
    const Settings settings(path);
    EXPECT_EQ(settings.ReadInt("Edit", "Speed", 42), 42) << path;
    EXPECT_TRUE(settings.ReadBool("Edit", "Grid", true)) << path;
    EXPECT_FALSE(settings.ReadBool("Edit", "Grid", false)) << path;
    EXPECT_EQ(settings.ReadText("Edit", "Name", "none", 64), "none") << path;
  }
  // Reading never creates the file.
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsTest, WritesBuildTheFileOneKeyAtATime) {
  Settings settings(file_);
  // The first write to a missing file creates it with the section header and LF line ends.
  ASSERT_TRUE(settings.WriteText("Edit", "Name", "walk"));
  EXPECT_EQ(temp_.Read("KZMotion.ini"), "[Edit]\nName=walk\n");

  ASSERT_TRUE(settings.WriteInt("Edit", "Speed", 1234));
  ASSERT_TRUE(settings.WriteBool("Port", "Open", true));
  ASSERT_TRUE(settings.WriteInt("Edit", "Offset", -7));
  ASSERT_TRUE(settings.WriteInt("Edit", "Least", INT_MIN));
  ASSERT_TRUE(settings.WriteBool("Port", "Open", false));
  // A new section is preceded by a blank line. The second write to Open replaces its line rather
  // than adding another.
  EXPECT_EQ(temp_.Read("KZMotion.ini"),
            "[Edit]\nName=walk\nSpeed=1234\nOffset=-7\nLeast=-2147483648\n"
            "\n[Port]\nOpen=0\n");

  // Section and key are matched ignoring case.
  EXPECT_EQ(settings.ReadInt("edit", "SPEED", 0), 1234);
  EXPECT_EQ(settings.ReadText("Edit", "Name", "", 64), "walk");
  EXPECT_FALSE(settings.ReadBool("Port", "Open", true));
  // Written whole, but the reader takes no sign: the platform behaves the same.
  EXPECT_EQ(settings.ReadInt("Edit", "Offset", 5), 0);
}

TEST_F(SettingsTest, AKeyTableEntryReadsAndWritesItsOwnSectionKeyDefaultAndCapacity) {
  constexpr IntSetting kSpeed{"Edit", "Speed", 42};
  constexpr BoolSetting kGrid{"View", "Grid", true};
  // The capacity counts a terminator, so 4 leaves room for three bytes: "none" is read as "non".
  constexpr TextSetting kName{"Edit", "Name", "none", 4};
  Settings settings(file_);
  EXPECT_EQ(settings.ReadInt(kSpeed), 42);
  EXPECT_TRUE(settings.ReadBool(kGrid));
  EXPECT_EQ(settings.ReadText(kName), "non") << "cut to the capacity";
  // An explicit default replaces the entry's own, but only when the key is missing.
  EXPECT_EQ(settings.ReadText(kName, "computed"), "com");

  ASSERT_TRUE(settings.WriteInt(kSpeed, 7));
  ASSERT_TRUE(settings.WriteBool(kGrid, false));
  ASSERT_TRUE(settings.WriteText(kName, "walking"));
  // The whole value is written; the capacity limits only reads.
  EXPECT_EQ(temp_.Read("KZMotion.ini"), "[Edit]\nSpeed=7\nName=walking\n\n[View]\nGrid=0\n");
  EXPECT_EQ(settings.ReadInt(kSpeed), 7);
  EXPECT_FALSE(settings.ReadBool(kGrid));
  EXPECT_EQ(settings.ReadText(kName), "wal");
  EXPECT_EQ(settings.ReadText(kName, "computed"), "wal") << "the default only when missing";
}

// Comments, CRLF ends, spaces around '=' and the file's own key spelling all survive. A new key
// goes at the end of its section, before the blank line, and a new section follows the file's CRLF
// style.
TEST_F(SettingsTest, WritesKeepEveryOtherByteOfTheFile) {
  Settings settings = With(
      "; KZMotion settings\r\n"
      "[Edit]\r\n"
      "Speed = 10\r\n"
      "Unknown=keep me\r\n"
      "\r\n"
      "[Port]\r\n"
      "; the robot's port\r\n"
      "number=3\r\n");
  ASSERT_TRUE(settings.WriteInt("EDIT", "speed", 25));
  ASSERT_TRUE(settings.WriteText("Edit", "Name", "ポーズ"));
  ASSERT_TRUE(settings.WriteBool("View", "Grid", true));
  EXPECT_EQ(temp_.Read("KZMotion.ini"),
            "; KZMotion settings\r\n"
            "[Edit]\r\n"
            "Speed = 25\r\n"
            "Unknown=keep me\r\n"
            "Name=ポーズ\r\n"
            "\r\n"
            "[Port]\r\n"
            "; the robot's port\r\n"
            "number=3\r\n"
            "\r\n"
            "[View]\r\n"
            "Grid=1\r\n");
}

// Earlier editors wrote the file in Shift_JIS: such a file reads the same as
// its UTF-8 form, and the first change writes it all in UTF-8.
TEST_F(SettingsTest, ReadsUtf8AndShiftJisFilesAndWritesUtf8) {
  const std::string files[] = {
      "; 設定\n[DATA]\nPATH=/m/歩く.KZI\n",
      "; \x90\xDD\x92\xE8\n[DATA]\nPATH=/m/\x95\xE0\x82\xAD.KZI\n",  // the same in Shift_JIS
  };
  for (const std::string& bytes : files) {
    Settings settings = With(bytes);
    EXPECT_EQ(settings.ReadText("DATA", "PATH", "", 260), "/m/歩く.KZI") << bytes;
    // Any write rewrites the whole file in UTF-8, including a file that was read as Shift_JIS.
    ASSERT_TRUE(settings.WriteInt("POSE", "MAX_POSE", 9));
    EXPECT_EQ(temp_.Read("KZMotion.ini"),
              "; 設定\n[DATA]\nPATH=/m/歩く.KZI\n\n[POSE]\nMAX_POSE=9\n")
        << bytes;
    EXPECT_EQ(Settings(file_).ReadText("DATA", "PATH", "", 260), "/m/歩く.KZI") << bytes;
  }

  // A path no Shift_JIS holds is kept whole.
  Settings settings(file_);
  // Characters beyond Shift_JIS, such as the emoji, make the round trip intact.
  ASSERT_TRUE(settings.WriteText("DATA", "PATH", "~/Müller/ダンス🎵.KZI"));
  EXPECT_EQ(Settings(file_).ReadText("DATA", "PATH", "", 260), "~/Müller/ダンス🎵.KZI");

  // A value that is neither stays as it is, and so does its line.
  Settings neither = With("[S]\nK=\xFF\xFE\n");
  // Bytes valid in neither encoding are returned raw.
  EXPECT_EQ(neither.ReadText("S", "K", "", 64), "\xFF\xFE");
  ASSERT_TRUE(neither.WriteInt("S", "N", 1));
  EXPECT_EQ(temp_.Read("KZMotion.ini"), "[S]\nK=\xFF\xFE\nN=1\n");
}

TEST_F(SettingsTest, ReadIntTakesTheLeadingDecimalNumber) {
  struct Case {
    const char* value;
    int expected;
  };
  // Leading spaces are skipped, digits stop at the first non-digit, a sign gives 0, and
  // surrounding single or double quotes are stripped. The value wraps modulo 2^32, so 4294967311 =
  // 2^32 + 15 reads as 15.
  const Case cases[] = {
      {"15", 15},
      {"  7", 7},
      {"12abc", 12},
      {"007", 7},
      {"abc", 0},
      {"-5", 0},
      {"+3", 0},
      {"", 0},
      {"\"15\"", 15},
      {"' 8'", 8},
      {"2147483647", INT_MAX},
      // Past 32 bits the number wraps around, as the platform's reader does.
      {"2147483648", INT_MIN},
      {"4294967295", -1},
      {"4294967311", 15},
      {"100000000000000000000000000000000000000000", 0},  // 10^41 is a multiple of 2^32
  };
  for (const auto& c : cases) {
    const Settings settings = With(std::string("[S]\nK=") + c.value + "\n");
    EXPECT_EQ(settings.ReadInt("S", "K", 99), c.expected) << '"' << c.value << '"';
  }
  // So many digits that any unguarded arithmetic would overflow many times over.
  const Settings many = With("[S]\nK=" + std::string(5000, '9') + "\n");
  EXPECT_EQ(many.ReadInt("S", "K", 99), -1);  // 10^5000 - 1 is -1 modulo 2^32
  // The default applies only when the section or key is missing; "abc" above gives 0, not 99.
  EXPECT_EQ(many.ReadInt("S", "Missing", 99), 99);
  EXPECT_EQ(many.ReadInt("Missing", "K", -3), -3);
}

TEST_F(SettingsTest, ReadBoolIsOnOnlyForOne) {
  struct Case {
    const char* value;
    bool expected;
  };
  // The leading number is what counts: "01" and "1 yes" parse as 1, while "11" and "on" do not.
  const Case cases[] = {{"1", true},  {"01", true},  {"1 yes", true}, {"0", false},
                        {"2", false}, {"11", false}, {"on", false},   {"", false}};
  for (const auto& c : cases) {
    const Settings settings = With(std::string("[S]\nK=") + c.value + "\n");
    // Passing the opposite default proves the value was actually parsed.
    EXPECT_EQ(settings.ReadBool("S", "K", !c.expected), c.expected) << '"' << c.value << '"';
  }
}

TEST_F(SettingsTest, ReadTextCutsToCapacityBetweenCharacters) {
  // "ポーズ": three three-byte characters.
  const std::string pose = "ポーズ";
  // Quotes are stripped and the spaces inside them are kept.
  const Settings settings = With("[S]\nAscii=abcdef\nPose=" + pose + "\nQuoted=\" a b \"\n");
  struct Case {
    const char* key;
    std::size_t capacity;
    std::string expected;
  };
  // A capacity of n keeps at most n - 1 bytes and never splits a character. Capacity 9 gives 8
  // bytes, but the third three-byte character would need bytes 7 to 9, so only two remain.
  // Capacity 3 gives 2 bytes, too few for any character.
  const Case cases[] =
      {
          {"Ascii", 64, "abcdef"}, {"Ascii", 7, "abcdef"}, {"Ascii", 4, "abc"},
          {"Ascii", 1, ""},        {"Ascii", 0, ""},       {"Pose", 10, pose},
          {"Pose", 9, "ポー"},  // room for 8 bytes: the third character would split
          {"Pose", 7, "ポー"},     {"Pose", 4, "ポ"},      {"Pose", 3, ""},
          {"Quoted", 64, " a b "},
      };
  for (const auto& c : cases) {
    EXPECT_EQ(settings.ReadText("S", c.key, "", c.capacity), c.expected)
        << c.key << " in " << c.capacity;
  }
  // A default is cut to the capacity the same way.
  EXPECT_EQ(settings.ReadText("S", "Missing", pose, 9), "ポー");
  EXPECT_EQ(settings.ReadText("S", "Missing", "default", 4), "def");
}

TEST_F(SettingsTest, WriteFailsWhereNoFileCanBeWritten) {
  Settings inMissingFolder(temp_.Path("no/such/KZMotion.ini"));
  EXPECT_FALSE(inMissingFolder.WriteText("S", "K", "v"));
  // A failed write creates no missing folders.
  EXPECT_FALSE(fs::exists(temp_.Path("no")));

  fs::create_directory(temp_.Path("taken"));
  temp_.Write("taken/inside", "x");
  // The path names a folder. The write fails, and the folder and its contents stay untouched.
  Settings onFolder(temp_.Path("taken"));
  EXPECT_FALSE(onFolder.WriteText("S", "K", "v"));
  EXPECT_TRUE(fs::is_directory(temp_.Path("taken")));
  EXPECT_EQ(temp_.Read("taken/inside"), "x");
  // No temporary file is left beside the folder.
  EXPECT_EQ(Entries(temp_), std::set<std::string>{"taken"});
}

// Lowers the largest file size this process may write, as a full disk would,
// and ignores the signal that going past it raises.
class FileSizeLimit {
 public:
  // The current limit is saved first so the destructor can restore it. SIGXFSZ is ignored so that
  // exceeding the limit fails the write instead of ending the process. active_ is false when
  // setrlimit refuses.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  // Restores the limit before the signal handler, the reverse of the set-up order.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
  }
  bool active() const { return active_; }

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = SIG_DFL;
  bool active_ = false;
};

TEST_F(SettingsTest, FailedWriteLeavesTheFileAsItWas) {
  const std::string before = "; mine\n[S]\nK=1\n";
  Settings settings = With(before);
  {
    // The old file still fits within the limit, but the 200-byte value cannot.
    FileSizeLimit limit(before.size() + 4);
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(settings.WriteText("S", "K", std::string(200, 'x')));
  }
  EXPECT_EQ(temp_.Read("KZMotion.ini"), before);
  // Only the original file remains: the failed write left no partial file.
  EXPECT_EQ(Entries(temp_), std::set<std::string>{"KZMotion.ini"});
}

// CR or LF in a value, key or section, '=' in a key and ']' in a section are each refused. The
// file stays byte for byte the same.
TEST_F(SettingsTest, RefusesWritesThatWouldAddLines) {
  const std::string before = "[S]\r\nK=1\r\n";
  Settings settings = With(before);
  EXPECT_FALSE(settings.WriteText("S", "K", "2\n[Evil]\nX=1"));
  EXPECT_FALSE(settings.WriteText("S", "K", "2\rX=1"));
  EXPECT_FALSE(settings.WriteText("S", "K\r\nX", "1"));
  EXPECT_FALSE(settings.WriteText("S]\n[T", "K", "1"));
  EXPECT_FALSE(settings.WriteText("S", "X=1", "1"));
  EXPECT_EQ(temp_.Read("KZMotion.ini"), before);

  Settings fresh(temp_.Path("new.ini"));
  // The refusal comes before anything is written, so no file appears.
  EXPECT_FALSE(fresh.WriteText("S", "K", "a\nb"));
  EXPECT_FALSE(fs::exists(temp_.Path("new.ini")));
}

// The file is read when the value is made and never again; each change is
// one write, and the writes of one SettingsChange are one together.
TEST(SettingsStoreTest, ReadOnceAndWrittenOncePerChange) {
  // The shared state lets the test count loads and saves after Settings has taken ownership of the
  // store.
  auto state = std::make_shared<testing::CountingSettingsStore::State>();
  state->text = "[S]\nK=5\n";
  Settings settings("KZMotion.ini", std::make_unique<testing::CountingSettingsStore>(state));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(settings.ReadInt("S", "K", 0), 5);
  EXPECT_EQ(state->loads, 1);
  EXPECT_EQ(state->saves, 0);

  ASSERT_TRUE(settings.WriteInt("S", "K", 6));
  EXPECT_EQ(state->saves, 1);
  EXPECT_EQ(state->text, "[S]\nK=6\n");
  {
    // The inner change ends without saving; only the end of the outermost change writes.
    const SettingsChange change(settings);
    for (int i = 1; i <= 8; ++i) ASSERT_TRUE(settings.WriteInt("L", "N" + std::to_string(i), i));
    {
      const SettingsChange inner(settings);
      ASSERT_TRUE(settings.WriteInt("S", "K", 7));
    }
    EXPECT_EQ(settings.ReadInt("L", "N8", 0), 8) << "a held change reads back at once";
    EXPECT_EQ(state->saves, 1) << "nothing is written while a change is held";
  }
  EXPECT_EQ(state->saves, 2);
  // K is updated in place, and section L is appended in a single save.
  EXPECT_EQ(state->text, "[S]\nK=7\n\n[L]\nN1=1\nN2=2\nN3=3\nN4=4\nN5=5\nN6=6\nN7=7\nN8=8\n");
  EXPECT_EQ(state->loads, 1);
}

TEST(SettingsStoreTest, AFailedWriteLeavesTheValuesAsTheFileHasThem) {
  auto state = std::make_shared<testing::CountingSettingsStore::State>();
  state->text = "[S]\nK=5\n";
  Settings settings("KZMotion.ini", std::make_unique<testing::CountingSettingsStore>(state));
  state->failSaves = true;
  EXPECT_FALSE(settings.WriteInt("S", "K", 6));
  EXPECT_EQ(settings.ReadInt("S", "K", 0), 5);
  {
    const SettingsChange change(settings);
    // Both writes fail at the save on leaving the change, and both are undone.
    settings.WriteInt("S", "K", 7);
    settings.WriteInt("S", "J", 1);
  }
  EXPECT_EQ(settings.ReadInt("S", "K", 0), 5);
  EXPECT_EQ(settings.ReadInt("S", "J", 0), 0);
  EXPECT_EQ(state->text, "[S]\nK=5\n");

  // Later writes start from the file, not from what failed.
  state->failSaves = false;
  // The new write is applied to the file's text, so K stays 5, not 7.
  ASSERT_TRUE(settings.WriteInt("S", "J", 2));
  EXPECT_EQ(state->text, "[S]\nK=5\nJ=2\n");
}

TEST(SettingsStoreTest, ReadOnlySettingsNeverWrite) {
  auto state = std::make_shared<testing::CountingSettingsStore::State>();
  state->text = "[S]\nK=5\n";
  // The third argument makes the store read-only. Writes report success, but they are neither kept
  // nor saved.
  Settings settings("KZMotion.ini", std::make_unique<testing::CountingSettingsStore>(state), true);
  {
    const SettingsChange change(settings);
    EXPECT_TRUE(settings.WriteInt("S", "K", 6));
  }
  EXPECT_TRUE(settings.WriteText("S", "T", "x"));
  EXPECT_EQ(settings.ReadInt("S", "K", 0), 5);
  EXPECT_EQ(state->saves, 0);
  EXPECT_EQ(state->loads, 1);
}

TEST(SettingsLocationTest, OverrideIsTakenAsGiven) {
  // An override is returned unchanged, without checking that it exists.
  EXPECT_EQ(LocateSettingsFile(std::string("relative/odd name.ini")), "relative/odd name.ini");
  EXPECT_EQ(LocateSettingsFile(std::string("/no/such/folder/x.ini")), "/no/such/folder/x.ini");
}

TEST(SettingsLocationTest, ChoosesProgramFolderOnlyWhenWritable) {
  TempFolder program;
  TempFolder config;
  ASSERT_FALSE(program.path().empty());
  ASSERT_FALSE(config.path().empty());

  // A writable program folder (with its trailing slash) is chosen, and the configuration folder is
  // left untouched.
  EXPECT_EQ(ChooseSettingsPath(program.path() + "/", true, config.path()),
            program.Path("KZMotion.ini"));
  EXPECT_TRUE(Entries(config).empty());

  // Otherwise KZMotion/KZMotion.ini under the configuration folder is used, and its folder is
  // created.
  EXPECT_EQ(ChooseSettingsPath(program.path() + "/", false, config.path()),
            config.Path("KZMotion/KZMotion.ini"));
  EXPECT_TRUE(fs::is_directory(config.Path("KZMotion")));
  EXPECT_EQ(ChooseSettingsPath(std::nullopt, true, config.path()),
            config.Path("KZMotion/KZMotion.ini"));

  // Missing parents of the configuration folder are created too.
  EXPECT_EQ(ChooseSettingsPath(std::nullopt, false, config.Path("deep/er")),
            config.Path("deep/er/KZMotion/KZMotion.ini"));
  EXPECT_TRUE(fs::is_directory(config.Path("deep/er/KZMotion")));

  // With no usable folder there is no path. A file named KZMotion blocks creating the folder,
  // which gives the same result.
  EXPECT_EQ(ChooseSettingsPath(program.path() + "/", false, std::nullopt), std::nullopt);
  program.Write("KZMotion", "a file where the folder should go");
  EXPECT_EQ(ChooseSettingsPath(std::nullopt, false, program.path()), std::nullopt);
}

TEST(SettingsLocationTest, WithoutOverrideUsesProgramFolderOrXdgConfigHome) {
  TempFolder config;
  ASSERT_FALSE(config.path().empty());
  // XDG_CONFIG_HOME is set only for this test's scope.
  const ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
  const auto located = LocateSettingsFile(std::nullopt);
  ASSERT_TRUE(located.has_value());
  // The test program's own folder is usually writable; which branch runs
  // depends on where the build lives.
  const auto programFolder = ProgramFolder();
  ASSERT_TRUE(programFolder.has_value());
  // Creating a file in a folder needs both write and search permission, hence W_OK | X_OK.
  if (::access(programFolder->c_str(), W_OK | X_OK) == 0) {
    EXPECT_EQ(*located, *programFolder + "KZMotion.ini");
    EXPECT_TRUE(Entries(config).empty());
  } else {
    EXPECT_EQ(*located, config.Path("KZMotion/KZMotion.ini"));
    EXPECT_TRUE(fs::is_directory(config.Path("KZMotion")));
  }
}

}  // namespace
}  // namespace kz
