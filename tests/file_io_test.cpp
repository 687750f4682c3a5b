/*
 * Tests the file helpers against ordinary and special files. ReadWholeFile must refuse files that
 * are not regular or are over kMaxWholeFileBytes, or read only a given count of bytes from the
 * start. WriteFileAtomically must replace a file, even through symbolic links, keeping its
 * permission bits and leaving no temporary file behind. WriteAll and WriteFullyAt are checked on
 * raw descriptors, including writes cut short by a file size limit. Path splitting and the
 * existence checks are covered as well.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "fakes/bounded_run.h"
#include "fakes/temp_folder.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace kz {
namespace {

using testing::RunInChild;
using testing::TempFolder;
namespace fs = std::filesystem;

// Counts the entries directly inside folder, without recursion; the tests use it to show that no
// temporary file was left beside a target. std::filesystem::directory_iterator throws if folder
// cannot be opened.
std::size_t Entries(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// What a user may name by mistake, or be handed: a FIFO nobody writes, a link
// to a device without end, and a sparse file of 4 GiB (no disk, no time).
class SpecialFilesTest : public ::testing::Test {
 protected:
  // Each step is asserted, so a failed setup ends the test instead of probing files that were
  // never made.
  void SetUp() override {
    ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder.Path("zero"));
    // off_t{4} << 30 is 4 × 1,073,741,824 = 4,294,967,296 bytes; truncate grows the empty file to
    // that size without writing any data.
    ASSERT_EQ(::truncate(folder.Write("huge", "").c_str(), off_t{4} << 30), 0);
  }
  TempFolder folder;
};

TEST_F(SpecialFilesTest, AreRefusedAsWholeFilesWithinSecondsAndInBoundedMemory) {
  // A whole read of each of the three must return false, whatever the kind of file.
  for (const char* name : {"fifo", "zero", "huge"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.Path(name);
    // The lambda captures path by reference, and the bool it returns from ReadWholeFile is what
    // RunInChild's result is compared with.
    EXPECT_EQ(RunInChild([&] {
                std::string contents;
                return ReadWholeFile(path, contents);
              }),
              false);
  }
  // The start of a regular file is read however long the file is; a device
  // or FIFO is not read at all.
  for (const char* name : {"fifo", "zero"}) {
    const std::string path = folder.Path(name);
    EXPECT_EQ(RunInChild([&] {
                std::string contents;
                return ReadWholeFile(path, contents, 512);
              }),
              false)
        << name;
  }
  // A sparse region reads back as zero bytes, so the first 512 bytes of "huge" must be 512 NULs.
  std::string start;
  ASSERT_TRUE(ReadWholeFile(folder.Path("huge"), start, 512));
  EXPECT_EQ(start, std::string(512, '\0'));
}

TEST_F(SpecialFilesTest, AreRefusedAsOutputsAndStayWhatTheyAre) {
  // Adds a fourth entry, so the folder now holds fifo, zero, huge and null.
  fs::create_symlink("/dev/null", folder.Path("null"));
  for (const char* name : {"fifo", "zero", "null"}) {
    const std::string path = folder.Path(name);
    EXPECT_EQ(RunInChild([&] { return WriteFileAtomically(path, "new"); }), false) << name;
  }
  // Each refused write must leave the special file as it was: the FIFO is still a FIFO and the
  // links still point at their devices.
  EXPECT_TRUE(fs::is_fifo(folder.Path("fifo")));
  EXPECT_EQ(fs::read_symlink(folder.Path("null")), "/dev/null");
  EXPECT_EQ(fs::read_symlink(folder.Path("zero")), "/dev/zero");
  // Four entries are the three from SetUp plus "null"; a leftover temporary file would make five.
  EXPECT_EQ(Entries(folder.path()), 4u) << "no temporary file is left";
}

TEST(FileIo, AWholeReadTakesFilesUpToTheLimit) {
  TempFolder folder;
  const std::string path = folder.Write("limit", "");
  // A file of exactly kMaxWholeFileBytes must still be read in full; the limit is inclusive.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxWholeFileBytes)), 0);
  std::string contents;
  ASSERT_TRUE(ReadWholeFile(path, contents));
  EXPECT_EQ(contents.size(), kMaxWholeFileBytes);
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxWholeFileBytes + 1)), 0);
  // Preset so that the refused read of kMaxWholeFileBytes + 1 bytes can be seen to leave the
  // buffer untouched.
  contents = "kept";
  EXPECT_FALSE(ReadWholeFile(path, contents));
  EXPECT_EQ(contents, "kept");
}

TEST(FileIo, AnAtomicWriteThroughALinkReplacesTheFileItNames) {
  TempFolder folder;
  fs::create_directory(folder.Path("real"));
  const std::string target = folder.Write("real/motion.KZI", "previous");
  ::chmod(target.c_str(), 0640);
  // A relative link target is resolved against the folder that holds the link, here
  // folder/real/motion.KZI.
  fs::create_symlink("real/motion.KZI", folder.Path("relative.KZI"));
  // An absolute link to the relative link, so the write must follow two links to reach motion.KZI.
  fs::create_symlink(folder.Path("relative.KZI"), folder.Path("chained.KZI"));
  // The link names a file that does not exist yet; the write must create real/new.KZI instead of
  // replacing the link.
  fs::create_symlink(folder.Path("real/new.KZI"), folder.Path("dangling.KZI"));

  ASSERT_TRUE(WriteFileAtomically(folder.Path("relative.KZI"), "through a relative link"));
  EXPECT_EQ(folder.Read("real/motion.KZI"), "through a relative link");
  ASSERT_TRUE(WriteFileAtomically(folder.Path("chained.KZI"), "through two links"));
  EXPECT_EQ(folder.Read("real/motion.KZI"), "through two links");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // Replacing motion.KZI through the links must keep the 0640 mode set before the first write.
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file keeps its permissions";
  ASSERT_TRUE(WriteFileAtomically(folder.Path("dangling.KZI"), "created"));
  EXPECT_EQ(folder.Read("real/new.KZI"), "created");

  for (const char* link : {"relative.KZI", "chained.KZI", "dangling.KZI"})
    EXPECT_TRUE(fs::is_symlink(folder.Path(link))) << link << " stays a link";
  // Only motion.KZI and new.KZI may be in real after three writes there.
  EXPECT_EQ(Entries(folder.Path("real")), 2u) << "the temporary file was made beside the target";

  // Links that go round name no file.
  fs::create_symlink(folder.Path("b"), folder.Path("a"));
  // a and b point at each other, so resolving either never reaches a file; the write fails and a
  // remains a link.
  fs::create_symlink(folder.Path("a"), folder.Path("b"));
  EXPECT_FALSE(WriteFileAtomically(folder.Path("a"), "x"));
  EXPECT_TRUE(fs::is_symlink(folder.Path("a")));
}

TEST(Paths, CutAtTheLastSeparator) {
  // FolderOf keeps the trailing separator, and a name with no separator has an empty folder and is
  // its own file name.
  EXPECT_EQ(FolderOf("/media/card/ADDON/SERVO.LOG"), "/media/card/ADDON/");
  EXPECT_EQ(FileNameOf("/media/card/ADDON/SERVO.LOG"), "SERVO.LOG");
  EXPECT_EQ(FolderOf("KZMotion.ini"), "");
  EXPECT_EQ(FileNameOf("KZMotion.ini"), "KZMotion.ini");
  // JoinPath adds a separator only when the folder lacks one, and none at all when the folder is
  // empty.
  EXPECT_EQ(JoinPath("/card/", "ADDON"), "/card/ADDON");
  EXPECT_EQ(JoinPath("/card", "ADDON"), "/card/ADDON");
  EXPECT_EQ(JoinPath("", "ADDON"), "ADDON");
}

TEST(FileIo, ReadsWholeFilesOrTheirFirstBytes) {
  TempFolder folder;
  // The length 5 is needed, since the constructor taking only a char pointer would stop at the NUL
  // after "ab".
  const std::string path = folder.Write("data.bin", std::string("ab\0cd", 5));
  std::string contents = "old";
  // The buffer held "old" before the call; its contents are replaced, not appended to.
  ASSERT_TRUE(ReadWholeFile(path, contents));
  EXPECT_EQ(contents, std::string("ab\0cd", 5));
  // A count of 3 takes the first three bytes, including the embedded NUL.
  ASSERT_TRUE(ReadWholeFile(path, contents, 3));
  EXPECT_EQ(contents, std::string("ab\0", 3));
  EXPECT_FALSE(ReadWholeFile(folder.Path("missing"), contents));
  EXPECT_EQ(contents, std::string("ab\0", 3)) << "a failed read leaves the buffer alone";
}

TEST(FileIo, JapaneseNamesAreUtf8OnDisk) {
  TempFolder folder;
  const std::string name = "サーボ01.LOG";
  // The name goes to the file system as the same UTF-8 bytes that Read and FileExists use to find
  // it again.
  ASSERT_TRUE(WriteFileAtomically(folder.path() + "/" + name, "x"));
  EXPECT_EQ(folder.Read("サーボ01.LOG"), "x");
  EXPECT_TRUE(FileExists(folder.path() + "/" + name));
}

TEST(FileIo, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  TempFolder folder;
  const std::string path = folder.Write("motion.KZI", "previous");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(path, "new contents"));
  EXPECT_EQ(folder.Read("motion.KZI"), "new contents");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file keeps its permissions";
  // One entry means the replaced file is there and no temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(FileIo, AFailedAtomicWriteKeepsThePreviousFile) {
  TempFolder folder;
  // A folder standing where the file should go cannot be replaced by rename.
  std::filesystem::create_directory(folder.Path("target"));
  folder.Write("target/inside", "kept");
  // The temporary file can be written but not renamed over a directory, so the write must fail
  // after making it.
  EXPECT_FALSE(WriteFileAtomically(folder.Path("target"), "new"));
  EXPECT_EQ(folder.Read("target/inside"), "kept");
  // Only "target" may remain, so the temporary file made for the failed write must have been
  // removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
      << "the temporary file is removed";
  // With the parent folder missing, the write fails before anything can be created.
  EXPECT_FALSE(WriteFileAtomically(folder.Path("no-such-folder/file"), "new"));
}

TEST(FileIo, WriteAllGoesOnAtTheFilesPositionAndWriteFullyAtLeavesIt) {
  TempFolder folder;
  const std::string path = folder.Path("out");
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  // WriteAll writes at the descriptor's current offset and advances it: "head " fills bytes 0 to 4
  // and leaves the offset at 5.
  EXPECT_TRUE(WriteAll(fd, "head "));
  // WriteFullyAt writes at an explicit offset without moving the current one, so bytes 0 and 1
  // become "HE" and the next WriteAll still starts at 5.
  EXPECT_TRUE(WriteFullyAt(fd, 0, "HE"));
  EXPECT_TRUE(WriteAll(fd, "tail"));
  // An empty write succeeds and changes nothing.
  EXPECT_TRUE(WriteAll(fd, ""));
  ::close(fd);
  EXPECT_EQ(folder.Read("out"), "HEad tail");

  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // On a read-only descriptor both writes must fail and leave the file as it was.
  EXPECT_FALSE(WriteAll(fd, "x"));
  EXPECT_FALSE(WriteFullyAt(fd, 0, "x"));
  ::close(fd);
  EXPECT_EQ(folder.Read("out"), "HEad tail");
}

TEST(FileIo, AWriteCutShortThenRefusedFails) {
  // Past the file size limit the first write is cut short, the next refused.
  TempFolder folder;
  const std::string path = folder.Path("out");
  const auto written = RunInChild([&] {
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE returns an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    // A soft and hard limit of 10 bytes: the 25 'a' bytes stop after 10, and the retry for the
    // rest is refused, so WriteAll returns false.
    const rlimit limit{10, 10};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const bool all = WriteAll(fd, std::string(25, 'a'));
    // At offset 5 only bytes 5 to 9 fit under the limit, so five 'b's land and the rest is
    // refused; the file ends as "aaaaabbbbb".
    const bool at = WriteFullyAt(fd, 5, std::string(25, 'b'));
    // fd is checked too, because a failed open would also make both writes return false, for
    // another reason.
    return fd >= 0 && !all && !at;
  });
  EXPECT_EQ(written, true);
  EXPECT_EQ(folder.Read("out"), "aaaaabbbbb");
}

TEST(FileIo, ExistenceTests) {
  TempFolder folder;
  const std::string file = folder.Write("f", "");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_TRUE(FolderExists(folder.path()));
  EXPECT_FALSE(FileExists(folder.path()));
  EXPECT_TRUE(IsWritableFolder(folder.path()));
  EXPECT_FALSE(FileExists(folder.Path("missing")));
  // An empty path names nothing and must not count as an existing file.
  EXPECT_FALSE(FileExists("")) << "no path is no file";
}

}  // namespace
}  // namespace kz
