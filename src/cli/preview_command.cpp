#include "cli/preview_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "cli/exit_codes.h"
#include "cli/number_word.h"
#include "commands/figure_file.h"
#include "commands/motion_file_commands.h"
#include "commands/program_options.h"
#include "commands/standard_values.h"
#include "figure/figure_mesh.h"
#include "figure/figure_picture.h"
#include "figure/figure_view.h"
#include "figure/kinematics.h"
#include "formats/png_image.h"
#include "model/setting_keys.h"
#include "platform/file_io.h"
#include "platform/own_folder.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "robot/dry_run_report.h"
#include "robot/motion_timeline.h"

namespace kz {
namespace {

constexpr int kLeastSide = 16, kMostSide = 4096;
constexpr int kMostFps = 120;
// A run of frames is refused before the first is drawn beyond these: an
// hour at 30 frames a second, and 2 GB of pixels (3 bytes each).
constexpr std::int64_t kMostFrames = 100'000;
constexpr std::uint64_t kMostFramePixelBytes = 2'000'000'000;
// Frames are made as the user's, as any new file of theirs.
constexpr unsigned kFrameFileMode = 0666;

struct PreviewWords {
  std::string input;
  std::string output;  // -o: one picture
  std::string frames;  // --frames: a folder of them
  std::optional<double> seconds;
  std::optional<int> fps;
  FigureView view = FigureView::kTurned;
  int width = 640;
  int height = 480;
};

// Seconds from 0 on, fractions allowed; nullopt for anything else.
std::optional<double> SecondsWord(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || value < 0)
    return std::nullopt;
  return value;
}

bool ParseSize(const std::string& text, PreviewWords& words) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const auto width = NumberWord(text.substr(0, x), kLeastSide, kMostSide);
  const auto height = NumberWord(text.substr(x + 1), kLeastSide, kMostSide);
  if (!width || !height) return false;
  words.width = *width;
  words.height = *height;
  return true;
}

// What is wrong with the words as a whole; nullptr when nothing.
const char* Problem(const PreviewWords& words) {
  if (words.input.empty()) return "needs a motion file";
  if (words.output.empty() == words.frames.empty())
    return "needs either -o OUT.png or --frames DIR";
  if (!words.frames.empty() && !words.fps) return "--frames needs --fps N";
  if (words.frames.empty() && words.fps) return "--fps is for --frames";
  if (!words.frames.empty() && words.seconds)
    return "--at is for -o: --frames writes the whole motion";
  return nullptr;
}

// The standard values of the setup file the editor would use: --setup, else
// the one the settings remember. Without --setup, standard error says which
// file that is, or that there is none and the servo values are drawn as they
// stand: a picture against other standard values looks wrong for no
// visible reason.
bool LoadPreviewStandardValues(CliSession& session) {
  MotionDocument& document = session.document;
  // A motion program has brought them already, from the same file.
  const auto load = [&] {
    return document.standardValues || LoadStandardValues(document, session.ui);
  };
  if (document.setupOverride) return load();
  const std::string remembered = document.settings().ReadText(setting::kSetupPath);
  if (remembered.empty()) {
    std::fputs(
        "kzmotion-cli preview: no setup file (--setup, or one the settings remember): the servo "
        "values are drawn as they stand\n",
        stderr);
    return true;
  }
  if (!document.standardValues && !FileExists(remembered)) {
    std::fprintf(stderr,
                 "kzmotion-cli preview: the setup file the settings remember, %s, is missing: the "
                 "servo values are drawn as they stand\n",
                 remembered.c_str());
    return true;
  }
  std::fprintf(stderr,
               "kzmotion-cli preview: standard values of %s, the setup file the settings "
               "remember\n",
               remembered.c_str());
  return load();
}

void WarnAboutFigureFile(const FigureFileError& error) {
  const std::string& path = error.path;
  switch (error.fault) {
    case FigureFileFault::kUnreadable:
      std::fprintf(stderr, "kzmotion-cli preview: warning: cannot read %s", path.c_str());
      break;
    case FigureFileFault::kTooLarge:
      std::fprintf(stderr, "kzmotion-cli preview: warning: %s is larger than %zu KiB", path.c_str(),
                   kMaxFigureFileBytes >> 10);
      break;
    case FigureFileFault::kNotUnderstood:
      if (error.line > 0)
        std::fprintf(stderr, "kzmotion-cli preview: warning: %s: line %d is not understood",
                     path.c_str(), error.line);
      else
        std::fprintf(stderr, "kzmotion-cli preview: warning: %s lacks an entry", path.c_str());
      break;
  }
  std::fputs("; drawing the standard figure\n", stderr);
}

// What every picture of one run shares.
struct Scene {
  ServoTimeline timeline;
  FigureData figure;
  ViewAngles angles;
  int width, height;
};

// The figure standing on the floor at each moment asked for, later and
// later: the run is walked once from its start, as the robot would stand
// through it.
class PlacedFigure {
 public:
  explicit PlacedFigure(const Scene& scene) : scene_(scene), placement_(scene.figure) {}

  FigurePose At(double tick) {
    for (; static_cast<double>(next_) < tick; ++next_)
      placement_.Next(scene_.timeline.AnglesAt(static_cast<double>(next_)));
    return placement_.Next(scene_.timeline.AnglesAt(tick));
  }

 private:
  const Scene& scene_;
  FigurePlacement placement_;
  std::int64_t next_ = 0;
};

std::string PictureAt(const Scene& scene, PlacedFigure& placed, double tick) {
  const auto mesh = FigureMesh(placed.At(tick), scene.timeline.LedsAt(tick));
  return EncodePng(
      RenderFigure(mesh, scene.angles, scene.width, scene.height, StandingHeight(scene.figure)));
}

bool WritePicture(const std::string& path, const std::string& png, const std::string& shown) {
  if (!png.empty() && WriteFileAtomically(path, png)) return true;
  std::fprintf(stderr, "kzmotion-cli preview: cannot write %s\n", shown.c_str());
  return false;
}

std::string FrameName(std::int64_t frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05lld.png", static_cast<long long>(frame));
  return name;
}

// Says why (and returns false) when `count` frames of the scene's size are
// more than a run may write.
bool FramesWithinBounds(const Scene& scene, std::int64_t count, int fps) {
  if (count > kMostFrames) {
    std::fprintf(stderr,
                 "kzmotion-cli preview: the motion runs %s seconds: %lld frames at %d per second "
                 "are more than %lld; choose a lower --fps\n",
                 SecondsText(scene.timeline.end()).c_str(), static_cast<long long>(count), fps,
                 static_cast<long long>(kMostFrames));
    return false;
  }
  const std::uint64_t bytes = static_cast<std::uint64_t>(count) *
                              static_cast<std::uint64_t>(scene.width) *
                              static_cast<std::uint64_t>(scene.height) * 3;
  if (bytes > kMostFramePixelBytes) {
    std::fprintf(stderr,
                 "kzmotion-cli preview: %lld frames of %dx%d come to %.1f GB of pictures, more "
                 "than %.0f GB; choose a smaller --size or a lower --fps\n",
                 static_cast<long long>(count), scene.width, scene.height,
                 static_cast<double>(bytes) / 1e9, static_cast<double>(kMostFramePixelBytes) / 1e9);
    return false;
  }
  return true;
}

void RefuseNotAFrame(const std::string& folder, std::int64_t frame) {
  std::fprintf(stderr,
               "kzmotion-cli preview: %s is not a frame of yours (a link, a folder or another "
               "user's file), so it was not written over\n",
               JoinPath(folder, FrameName(frame)).c_str());
}

// From 0 to the timeline's end, one frame every 60 / fps ticks. Each frame is
// made afresh and renamed into place by name: a link in the folder is never
// followed, and only a regular file of the user's own is replaced.
int WriteFrames(const Scene& scene, const std::string& folderPath, const std::string& shownFolder,
                int fps) {
  const std::int64_t count = scene.timeline.end() * fps / kTicksPerSecond + 1;
  if (!FramesWithinBounds(scene, count, fps)) return kFailed;
  const auto folder = OwnFolder::Open(folderPath);
  if (!folder) {
    std::fprintf(stderr, "kzmotion-cli preview: cannot create the folder %s\n",
                 shownFolder.c_str());
    return kFailed;
  }
  // All looked at first, so that a run stopped by one writes none.
  for (std::int64_t frame = 0; frame < count; ++frame) {
    if (folder->EntryAt(FrameName(frame)) == OwnFolder::Entry::kOther) {
      RefuseNotAFrame(folderPath, frame);
      return kFailed;
    }
  }
  PlacedFigure placed(scene);
  for (std::int64_t frame = 0; frame < count; ++frame) {
    const double tick = static_cast<double>(frame) * kTicksPerSecond / fps;
    const std::string png = PictureAt(scene, placed, tick);
    const auto outcome = png.empty() ? OwnFolder::Outcome::kFailed
                                     : folder->Replace(FrameName(frame), png, kFrameFileMode);
    if (outcome == OwnFolder::Outcome::kNotOwn) {
      RefuseNotAFrame(folderPath, frame);
      return kFailed;
    }
    if (outcome != OwnFolder::Outcome::kDone) {
      std::fprintf(stderr, "kzmotion-cli preview: cannot write %s\n",
                   JoinPath(folderPath, FrameName(frame)).c_str());
      return kFailed;
    }
  }
  std::printf("Wrote %lld frames at %d per second to %s\n", static_cast<long long>(count), fps,
              shownFolder.c_str());
  // Left alone, as the user's files; but a tool that reads the numbered
  // frames until one is missing would run on into them.
  if (folder->EntryAt(FrameName(count)) != OwnFolder::Entry::kMissing)
    std::fprintf(stderr,
                 "kzmotion-cli preview: warning: %s still holds %s, and perhaps more, from "
                 "an earlier run\n",
                 shownFolder.c_str(), FrameName(count).c_str());
  return kDone;
}

int RunPreview(Settings settings, const GlobalOptions& options,
               const std::shared_ptr<const PreviewWords>& words) {
  const auto input = CommandLinePath(words->input);
  const auto target = CommandLinePath(words->output.empty() ? words->frames : words->output);
  if (!input || !target) return kBadCommandLine;

  CliSession session(std::move(settings), options);
  // A picture is made from local files: the standard values a motion
  // program needs are never fetched over Wi-Fi.
  session.document.useFlashAir = false;
  if (!LoadMotionFile(session.document, session.ui, *input) || !LoadPreviewStandardValues(session))
    return kFailed;
  const FigureFile figure = LoadFigureFile(session.document.iniPath);
  if (figure.error) WarnAboutFigureFile(*figure.error);

  // The pictures show what the program tells the robot: a program that
  // fails on the robot has nothing true to show.
  const DryRun run =
      MotionDryRun(session.document.session.motion(), DocumentProgramOptions(session.document));
  if (run.error) {
    std::fprintf(stderr,
                 "kzmotion-cli preview: the motion's program fails its dry run at offset %u "
                 "(0x%08x): %s\n",
                 run.error->offset, run.error->offset, DryRunErrorText(*run.error).c_str());
    return kFailed;
  }
  const Scene scene{ServoTimeline(run), figure.data, AnglesOf(words->view), words->width,
                    words->height};
  if (!words->frames.empty()) return WriteFrames(scene, *target, words->frames, *words->fps);
  // Past the end the figure stands as the motion left it.
  const double tick = std::min(words->seconds.value_or(0) * kTicksPerSecond,
                               static_cast<double>(scene.timeline.end()));
  PlacedFigure placed(scene);
  return WritePicture(*target, PictureAt(scene, placed, tick), words->output) ? kDone : kFailed;
}

}  // namespace

void AddPreviewCommand(CommandLine& line) {
  const auto words = std::make_shared<PreviewWords>();
  CLI::App& command =
      line.Add("preview",
               {{"MOTION.KZI -o OUT.png [--at SECONDS] [--view VIEW] [--size WxH]",
                 "draw the robot's figure at that moment of the motion (default\n"
                 "0; past the end, as it ends); VIEW front, side, top or 3d\n"
                 "(the default), size 640x480 unless given (16 to 4096 each)"},
                {"MOTION.KZI --frames DIR --fps N [--view VIEW] [--size WxH]",
                 "draw the whole motion as DIR/frame-00000.png, ... at N frames\n"
                 "per second (1-120)"}},
               "Draws the robot's figure as the motion's program moves it, as PNG pictures.\n"
               "The servo values are taken against the standard values of the setup file:\n"
               "--setup, else the one the settings remember; the command says on standard\n"
               "error which it uses, or that it has none and draws the values as they stand.",
               [words](Settings settings, const GlobalOptions& options) {
                 return RunPreview(std::move(settings), options, words);
               });
  AddFileArgument(command, "MOTION.KZI", words->input, "the edit-data file or motion program");
  AddTextOption(command, "-o", words->output, "OUT.png", "the picture to write");
  AddCheckedOption(
      command, "--at", "SECONDS", "the moment of the picture, from the start (default 0)",
      [&seconds = words->seconds](const std::string& text) {
        seconds = SecondsWord(text);
        return seconds.has_value();
      },
      "--at takes seconds from 0, such as 2 or 1.5");
  AddTextOption(command, "--frames", words->frames, "DIR", "the folder to write the frames to");
  AddNumberOption(command, "--fps", words->fps, 1, kMostFps, "frames per second, 1 to 120");
  AddCheckedOption(
      command, "--view", "VIEW", "front, side (the robot's left), top or 3d (the default)",
      [&view = words->view](const std::string& text) {
        const auto named = FigureViewNamed(text);
        if (named) view = *named;
        return named.has_value();
      },
      "--view takes front, side, top or 3d");
  AddCheckedOption(
      command, "--size", "WxH", "the picture's size in pixels (default 640x480)",
      [&words = *words](const std::string& text) { return ParseSize(text, words); },
      "--size takes WIDTHxHEIGHT, each from 16 to 4096, such as 640x480");
  command.callback([words] {
    if (const char* problem = Problem(*words)) throw CLI::ValidationError(problem);
  });
}

}  // namespace kz
