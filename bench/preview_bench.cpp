/*
 * Times the preview. One FrameMaker poses the standard figure at a moment of the motion, builds
 * its mesh and renders it. This is timed at two sizes, alone and then with PNG encoding. The same
 * motion is then saved as edit data in a temporary folder. The command-line tool renders a preview
 * of it in a separate process, through RunCli, so that start-up and exit are timed as well. A
 * failed frame encoding or a failed tool run exits the bench with 1.
 */
#include "bench/preview_bench.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_pose.h"
#include "figure/figure_data.h"
#include "figure/figure_mesh.h"
#include "figure/figure_picture.h"
#include "figure/kinematics.h"
#include "formats/edit_data.h"
#include "formats/png_image.h"
#include "robot/motion_timeline.h"

// Passed to posix_spawn so that the child process gets this process's environment.
extern char** environ;

namespace {

constexpr int kPoses = 180;

kz::Motion BenchMotion() {
  kz::Motion motion;
  for (int i = 0; i < kPoses; ++i) motion.poses.push_back(BenchPose(i));
  return motion;
}

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Spread {
  double best, median;
};

// Best and median of `repetitions` runs of `operation`, in milliseconds.
Spread Timed(int repetitions, const std::function<void()>& operation) {
  // The median is taken at index size/2 of the sorted times, the upper middle when the count is
  // even.
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    times.push_back(Ms(std::chrono::steady_clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

// One frame as the preview makes it, at a moment spread over the motion.
struct FrameMaker {
  // The timeline is built once, with default program options. `frame` grows with each Draw, so
  // successive calls, across every row, render different moments.
  kz::ServoTimeline timeline = kz::MotionTimeline(BenchMotion(), kz::ProgramOptions{});
  const kz::FigureData& figure = kz::StandardFigure();
  int frame = 0;

  kz::RgbImage Draw(int width, int height) {
    // The frame count times 97, modulo the timeline's end, with the end taken as at least 1 so
    // that it is never modulo zero. With an end of 1000, frame 11 gives 1067 mod 1000 = 67.
    const double tick =
        static_cast<double>((frame++ * 97) % std::max<std::int64_t>(timeline.end(), 1));
    const auto pose = kz::PoseFigure(figure, timeline.AnglesAt(tick));
    const auto mesh = kz::FigureMesh(pose, timeline.LedsAt(tick));
    return kz::RenderFigure(mesh, kz::AnglesOf(kz::FigureView::kTurned), width, height,
                            kz::StandingHeight(figure));
  }
};

// The CLI run from start to exit, through posix_spawn as a shell would.
bool RunCli(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  // posix_spawn takes char*, hence the const_cast; the pointers stay valid only while `words`
  // lives.
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // argv[0] is used as the path itself, with no PATH search, so KZ_CLI_PATH must name the
  // executable's location.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // Succeeds only when the child ends normally with status 0; a child ended by a signal counts as
  // a failure.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void PrintPreviewTimings(int repetitions) {
  std::printf("\nThe preview, %d poses (best and median of %d)\n\n", kPoses, repetitions);
  std::printf("%-34s %10s %10s\n", "operation", "best ms", "median ms");
  const auto row = [](const char* name, Spread s) {
    std::printf("%-34s %10.2f %10.2f\n", name, s.best, s.median);
  };
  FrameMaker maker;
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{560, 420}}) {
    const std::string name = "frame " + std::to_string(width) + "x" + std::to_string(height);
    // Width and height are copied into named captures, since a lambda cannot capture structured
    // bindings before C++20.
    row(name.c_str(), Timed(repetitions, [&, w = width, h = height] { maker.Draw(w, h); }));
    const std::string png = name + " + PNG";
    row(png.c_str(), Timed(repetitions, [&, w = width, h = height] {
          if (kz::EncodePng(maker.Draw(w, h)).empty()) std::exit(1);
        }));
  }

  // The process id in the name keeps concurrent benches from sharing a folder.
  const auto folder =
      std::filesystem::temp_directory_path() / ("kzbench-preview-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string motion = (folder / "BENCH.KZI").string();
  std::ofstream(motion, std::ios::binary) << kz::EncodeEditData(BenchMotion());
  const std::vector<std::string> words = {
      KZ_CLI_PATH, "--settings", (folder / "KZMotion.ini").string(), "preview",
      motion,      "-o",         (folder / "out.png").string(),      "--at",
      "30"};
  bool ok = true;
  // `ok` is RunCli's result ANDed with itself, and RunCli comes first, so every run still executes
  // after a failure and one failure keeps `ok` false.
  row("kzmotion-cli preview, 640x480", Timed(repetitions, [&] { ok = RunCli(words) && ok; }));
  std::error_code ignored;
  // The folder is removed before the failure check, so it is also gone when the bench exits with
  // 1.
  std::filesystem::remove_all(folder, ignored);
  if (!ok) {
    std::fputs("kzbench: kzmotion-cli preview failed\n", stderr);
    std::exit(1);
  }
}
