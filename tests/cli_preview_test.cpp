// kzmotion-cli preview, as a child process: pictures of the asked size, a
// pose and its mirror as mirror pictures, the frames of a whole motion, and
// the command lines it refuses.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/figure_file.h"
#include "fakes/cli_run.h"
#include "fakes/dry_run_pieces.h"
#include "fakes/setup_file_pieces.h"
#include "fakes/temp_folder.h"
#include "formats/edit_data.h"
#include "model/mirror.h"

namespace kz::testing {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // empty when the file is no PNG the encoder writes
};

std::uint32_t Big32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The IHDR's size and the pixels of its IDAT chunks, rows of filter type 0.
Picture Decoded(const std::string& png) {
  Picture picture;
  if (png.size() < 33 || png.substr(0, 8) != "\x89PNG\r\n\x1a\n" || png.substr(12, 4) != "IHDR")
    return picture;
  picture.width = static_cast<int>(Big32(png, 16));
  picture.height = static_cast<int>(Big32(png, 20));
  std::string packed;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = Big32(png, at);
    if (png.substr(at + 4, 4) == "IDAT") packed += png.substr(at + 8, length);
    at += 12 + length;
  }
  const std::size_t row = static_cast<std::size_t>(picture.width) * 3;
  std::vector<unsigned char> raw((row + 1) * static_cast<std::size_t>(picture.height));
  uLongf rawSize = raw.size();
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK ||
      rawSize != raw.size())
    return picture;
  for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
    if (raw[y * (row + 1)] != 0) return {};
    picture.rgb.insert(picture.rgb.end(),
                       raw.begin() + static_cast<std::ptrdiff_t>(y * (row + 1) + 1),
                       raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * (row + 1)));
  }
  return picture;
}

// Pixels of `a` that differ from those of `b` seen in a mirror.
std::size_t UnlikeMirror(const Picture& a, const Picture& b) {
  std::size_t differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const auto at = [&](const Picture& p, int px) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                static_cast<std::size_t>(px)) *
               3;
      };
      const std::size_t i = at(a, x), j = at(b, a.width - 1 - x);
      differing +=
          a.rgb[i] != b.rgb[j] || a.rgb[i + 1] != b.rgb[j + 1] || a.rgb[i + 2] != b.rgb[j + 2];
    }
  return differing;
}

// One pose that bends every servo but the head's nod, which has no mirror;
// both eyes alike, so that only the pose tells it from its mirror.
Motion OnePose() {
  Motion motion = BarePoses(1);
  Pose& pose = motion.poses[0];
  for (int k = 0; k < kServoCount; ++k)
    pose.servo[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(70 * (k % 5) - 130);
  pose.servo[13] = 0;
  pose.rightEye = pose.leftEye;
  return motion;
}

// The editor's own mirror of all four groups, about standard values of 0
// (no setup file is at hand in these tests).
Motion Mirrored(Motion motion) {
  ServoValues values{};
  Pose& pose = motion.poses[0];
  std::copy(pose.servo.begin(), pose.servo.end(), values.begin());
  for (const MirrorGroup group :
       {MirrorGroup::kLegs, MirrorGroup::kArms, MirrorGroup::kHead, MirrorGroup::kWaist})
    MirrorServoValues(values, StandardValues{}, group);
  for (std::size_t k = 0; k < values.size(); ++k)
    pose.servo[k] = static_cast<std::int16_t>(values[k]);
  return motion;
}

class CliPreviewTest : public ::testing::Test {
 protected:
  ProcessRun Preview(const std::string& arguments) {
    return RunCli({.settings = folder.Path("KZMotion.ini")}, "preview " + arguments);
  }
  std::string MotionFile(const std::string& name, const kz::Motion& motion) {
    return folder.Write(name, EncodeEditData(motion));
  }
  Picture PictureOf(const std::string& arguments, const std::string& name) {
    const ProcessRun run = Preview(arguments + " -o " + folder.Path(name));
    EXPECT_EQ(run.exitCode, 0) << arguments << "\n" << run.output;
    return Decoded(folder.Read(name));
  }
  TempFolder folder;
};

TEST_F(CliPreviewTest, APictureIsAPngOfTheAskedSize) {
  const std::string motion = MotionFile("POSE.KZI", OnePose());
  const Picture standard = PictureOf(motion, "default.png");
  EXPECT_EQ(standard.width, 640);
  EXPECT_EQ(standard.height, 480);
  EXPECT_EQ(standard.rgb.size(), 640u * 480u * 3u) << "rows of filter type 0";
  const Picture small = PictureOf(motion + " --size 17x4096 --view top --at 0.25", "small.png");
  EXPECT_EQ(small.width, 17);
  EXPECT_EQ(small.height, 4096);
}

TEST_F(CliPreviewTest, TheFrontPicturesOfAPoseAndItsMirrorAreMirrorImages) {
  const kz::Motion pose = OnePose();
  const std::string size = " --view front --size 320x240";
  const Picture picture = PictureOf(MotionFile("POSE.KZI", pose) + size, "pose.png");
  const Picture mirror = PictureOf(MotionFile("MIRROR.KZI", Mirrored(pose)) + size, "mirror.png");
  ASSERT_EQ(picture.rgb.size(), 320u * 240u * 3u);
  ASSERT_EQ(mirror.rgb.size(), picture.rgb.size());
  // Pixels whose centre lies on an edge may fall either way.
  EXPECT_LT(UnlikeMirror(picture, mirror), 80u);
  EXPECT_GT(UnlikeMirror(picture, picture), 800u) << "the pose itself is far from symmetric";
}

// Pose i moves in 30 + 10i and holds 6i: three poses end at 138 ticks, 2.3 s.
TEST_F(CliPreviewTest, FramesCoverTheWholeMotionAndAMomentPastTheEndShowsTheEnd) {
  kz::Motion motion = BarePoses(3);
  const std::string path = MotionFile("WALK.KZI", motion);
  const std::string frames = folder.Path("new/frames");
  const ProcessRun run = Preview(path + " --frames " + frames + " --fps 7 --size 64x48");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // 138 * 7 / 60 + 1: a frame at 0 and every 60/7 ticks up to the end.
  EXPECT_NE(run.output.find("Wrote 17 frames"), std::string::npos) << run.output;
  for (int i = 0; i < 17; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%05d.png", i);
    EXPECT_TRUE(std::filesystem::is_regular_file(frames + name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(frames + "/frame-00017.png"));

  // Frames of an earlier, longer run are left, and the user is told.
  std::filesystem::copy_file(frames + "/frame-00000.png", frames + "/frame-00017.png");
  const ProcessRun again = Preview(path + " --frames " + frames + " --fps 7 --size 64x48");
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("warning: " + frames + " still holds frame-00017.png"),
            std::string::npos)
      << again.output;

  const Picture end = PictureOf(path + " --at 2.3", "end.png");
  EXPECT_EQ(PictureOf(path + " --at 1000", "later.png").rgb, end.rgb);
  EXPECT_NE(PictureOf(path, "start.png").rgb, end.rgb);
}

// A pose at the setup file's standard values is the robot standing straight.
TEST_F(CliPreviewTest, TheServoValuesAreDrawnAgainstTheSetupFilesStandardValues) {
  kz::Motion atStandard = OnePose();
  StandardValues values{};
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = atStandard.poses[0].servo[k];
  const std::string setup = folder.Write("STARTUP.BIN", SetupImage(values));
  const std::string motion = MotionFile("POSE.KZI", atStandard);
  kz::Motion straight = OnePose();
  straight.poses[0].servo = {};
  const Picture standing = PictureOf(MotionFile("STRAIGHT.KZI", straight), "straight.png");

  const std::string out = folder.Path("set.png");
  const ProcessRun run = RunCli({.settings = folder.Path("KZMotion.ini"), .setup = setup},
                                "preview " + motion + " -o " + out);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Decoded(folder.Read("set.png")).rgb, standing.rgb);
  EXPECT_NE(PictureOf(motion, "unset.png").rgb, standing.rgb) << "without the setup file";

  const ProcessRun missing =
      RunCli({.settings = folder.Path("KZMotion.ini"), .setup = folder.Path("NONE.BIN")},
             "preview " + motion + " -o " + folder.Path("none.png"));
  EXPECT_EQ(missing.exitCode, 1) << "a setup file asked for but not there";
}

// Without --setup the preview takes the setup file the editor would use, the
// one the settings remember, and says on standard error which it took, or
// that it has none and draws the servo values as they stand.
TEST_F(CliPreviewTest, WithoutSetupItSaysWhichSetupFileItUses) {
  kz::Motion atStandard = OnePose();
  StandardValues values{};
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = atStandard.poses[0].servo[k];
  const std::string setup = folder.Write("STARTUP.BIN", SetupImage(values));
  const std::string motion = MotionFile("POSE.KZI", atStandard);
  kz::Motion straight = OnePose();
  straight.poses[0].servo = {};
  const Picture standing = PictureOf(MotionFile("STRAIGHT.KZI", straight), "straight.png");
  const Picture asTheyStand = PictureOf(motion, "raw.png");
  ASSERT_NE(asTheyStand.rgb, standing.rgb);

  const struct {
    const char* what;
    std::string settings;
    std::string says;
    const Picture& drawn;
  } cases[] = {
      {"none remembered", "",
       "kzmotion-cli preview: no setup file (--setup, or one the settings remember): the servo "
       "values are drawn as they stand\n",
       asTheyStand},
      {"one remembered", "[SETUP]\r\nPATH=" + setup + "\r\n",
       "kzmotion-cli preview: standard values of " + setup +
           ", the setup file the settings remember\n",
       standing},
      {"one remembered but gone", "[SETUP]\r\nPATH=" + folder.Path("GONE.BIN") + "\r\n",
       "kzmotion-cli preview: the setup file the settings remember, " + folder.Path("GONE.BIN") +
           ", is missing: the servo values are drawn as they stand\n",
       asTheyStand},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("KZMotion.ini", c.settings);
    const ProcessRun run = Preview(motion + " -o " + folder.Path("out.png"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, c.says);
    EXPECT_EQ(Decoded(folder.Read("out.png")).rgb, c.drawn.rgb);
  }

  // --setup names the file itself: nothing to say.
  const ProcessRun given = RunCli({.settings = folder.Path("KZMotion.ini"), .setup = setup},
                                  "preview " + motion + " -o " + folder.Path("out.png"));
  EXPECT_EQ(given.exitCode, 0) << given.output;
  EXPECT_EQ(given.output, "");
}

TEST_F(CliPreviewTest, BadCommandLinesExitWithTwoAndWriteNothing) {
  const std::string motion = MotionFile("POSE.KZI", OnePose());
  const std::string out = " -o " + folder.Path("out.png");
  const std::string frames = " --frames " + folder.Path("frames");
  const std::string lines[] = {
      "",
      motion,
      out,
      motion + " " + motion + out,
      motion + out + frames + " --fps 10",
      motion + frames,
      motion + out + " --fps 10",
      motion + frames + " --fps 10 --at 1",
      motion + frames + " --fps 0",
      motion + frames + " --fps 121",
      motion + out + " --at -1",
      motion + out + " --at 1,5",
      motion + out + " --at nan",
      motion + out + " --at",
      motion + out + " --view back",
      motion + out + " --size 15x480",
      motion + out + " --size 640x4097",
      motion + out + " --size 640",
      motion + out + " --size 640x480x2",
      motion + out + " --colour red",
  };
  for (const std::string& line : lines) {
    const ProcessRun run = Preview(line);
    EXPECT_EQ(run.exitCode, 2) << line << "\n" << run.output;
    EXPECT_NE(run.output.find("Usage: kzmotion-cli"), std::string::npos) << line << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out.png")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("frames")));
}

TEST_F(CliPreviewTest, AMissingMotionOrAnUnwritablePictureFailsWithOne) {
  const ProcessRun missing = Preview(folder.Path("NONE.KZI") + " -o " + folder.Path("out.png"));
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out.png")));

  const std::string motion = MotionFile("POSE.KZI", OnePose());
  const ProcessRun unwritable = Preview(motion + " -o " + folder.Path("no/such/folder/out.png"));
  EXPECT_EQ(unwritable.exitCode, 1) << unwritable.output;
  folder.Write("taken", "a file where the frames' folder would go");
  const ProcessRun noFolder = Preview(motion + " --fps 5 --frames " + folder.Path("taken"));
  EXPECT_EQ(noFolder.exitCode, 1) << noFolder.output;
  EXPECT_EQ(folder.Read("taken"), "a file where the frames' folder would go");
}

TEST_F(CliPreviewTest, AFaultyFigureFileIsAWarningAndTheStandardFigureIsDrawn) {
  const std::string motion = MotionFile("POSE.KZI", OnePose());
  const Picture standard = PictureOf(motion, "standard.png");
  folder.Write(kFigureFileName, "# my robot\n\nbox head 62 80\n");
  const ProcessRun run = Preview(motion + " -o " + folder.Path("warned.png"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("warning: " + folder.Path(kFigureFileName) +
                            ": line 3 is not understood; drawing the standard figure"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(Decoded(folder.Read("warned.png")).rgb, standard.rgb);

  folder.Write(kFigureFileName, std::string(StandardFigureText()) + "box head 62 120 58\n");
  EXPECT_NE(PictureOf(motion, "tall.png").rgb, standard.rgb) << "the user's figure is drawn";
}

// `count` poses of `ticks` each (travel and hold), passed through `loops` times.
kz::Motion LongMotion(int count, int ticks, int loops) {
  kz::Motion motion = BarePoses(count);
  for (Pose& pose : motion.poses) {
    pose.travelTime = ticks / 4;
    pose.holdTime = ticks - ticks / 4;
  }
  motion.loopCount = loops;
  return motion;
}

// Another user's shared folder may hold a link at a frame's name: it is never
// followed, and nothing but the user's own frames is written over. Each run
// is refused before the first frame, and says why.
TEST_F(CliPreviewTest, FramesAreNeverWrittenThroughALinkOrOverWhatIsNotAFrame) {
  const std::string motion = MotionFile("WALK.KZI", BarePoses(3));
  TempFolder victim;
  const std::string victimFile = victim.Write("precious", "the victim's own");
  struct Case {
    const char* what;
    void (*plant)(const std::string& at, const std::string& victimFile);
  };
  const Case cases[] = {
      {"a link", [](const std::string& at,
                    const std::string& target) { std::filesystem::create_symlink(target, at); }},
      {"a dangling link",
       [](const std::string& at, const std::string& target) {
         std::filesystem::create_symlink(target + ".new", at);
       }},
      {"a folder",
       [](const std::string& at, const std::string&) { std::filesystem::create_directory(at); }},
      {"another user's file",
       [](const std::string& at, const std::string&) {
         std::ofstream(at) << "theirs";
         if (::chown(at.c_str(), 4242, 4242) != 0) std::filesystem::remove(at);
       }},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string frames = folder.Path("shared" + std::to_string(run++));
    std::filesystem::create_directory(frames);
    const std::string planted = frames + "/frame-00003.png";
    c.plant(planted, victimFile);
    if (!std::filesystem::exists(std::filesystem::symlink_status(planted))) continue;  // not root
    const ProcessRun result = Preview(motion + " --frames " + frames + " --fps 7 --size 32x24");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(planted + " is not a frame of yours"), std::string::npos)
        << result.output;
    EXPECT_FALSE(std::filesystem::exists(frames + "/frame-00000.png")) << "refused before any";
    EXPECT_EQ(victim.Read("precious"), "the victim's own");
    EXPECT_FALSE(std::filesystem::exists(victimFile + ".new"));
  }
}

TEST_F(CliPreviewTest, RunsOfTooManyFramesOrTooManyBytesAreRefusedUpFront) {
  // 13 poses of 4000 ticks run 866.67 s: 104,001 frames at 120 a second.
  const std::string longMotion = MotionFile("LONG.KZI", LongMotion(13, 4000, 1));
  // 3 poses of 800 ticks run 40 s: 41 frames at 1 a second, of 4096x4096
  // pixels of 3 bytes, 2.06 GB.
  const std::string large = MotionFile("LARGE.KZI", LongMotion(3, 800, 1));
  struct Case {
    std::string arguments;
    const char* says;
  };
  const Case cases[] = {
      {longMotion + " --fps 120 --size 16x16",
       "the motion runs 866.67 seconds: 104001 frames at 120 per second are more than 100000"},
      {large + " --fps 1 --size 4096x4096",
       "41 frames of 4096x4096 come to 2.1 GB of pictures, more than 2 GB"},
  };
  for (const Case& c : cases) {
    const std::string frames = folder.Path("frames");
    const ProcessRun run = RunCli({.settings = folder.Path("KZMotion.ini"), .prefix = "timeout 60"},
                                  "preview " + c.arguments + " --frames " + frames);
    EXPECT_EQ(run.exitCode, 1) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(frames)) << "nothing made";
  }
}

// 180 poses of 4000 ticks looped 10 times run 83 hours: past a day of robot
// time, the dry run stops with an error, and there is no true picture of it.
TEST_F(CliPreviewTest, AMotionWhoseProgramFailsItsDryRunFailsWithThatError) {
  const std::string motion = MotionFile("ENDLESS.KZI", LongMotion(180, 4000, 10));
  const std::string targets[] = {" -o " + folder.Path("out.png"),
                                 " --fps 1 --frames " + folder.Path("frames")};
  for (const std::string& target : targets) {
    const ProcessRun run = RunCli({.settings = folder.Path("KZMotion.ini"), .prefix = "timeout 60"},
                                  "preview " + motion + target);
    EXPECT_EQ(run.exitCode, 1) << target << "\n" << run.output;
    EXPECT_NE(run.output.find("kzmotion-cli preview: the motion's program fails its dry run at "
                              "offset "),
              std::string::npos)
        << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out.png")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("frames")));
}

}  // namespace
}  // namespace kz::testing
