/*
 * Times the physical check of the standard figure over the servo timeline of a 180-pose motion.
 * The timeline is built once, and only CheckRun is timed. Each run is measured by both the steady
 * clock and std::clock, so that CPU time can be told apart from time the machine gave to other
 * work. It prints the best and median wall times, the median CPU time, each per moment, and the
 * findings of the last run.
 */
#include "bench/physical_check_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/bench_pose.h"
#include "figure/figure_data.h"
#include "figure/physical_check.h"
#include "robot/motion_timeline.h"

namespace {

constexpr int kPoses = 180;

// Each pose a second: half a second to move, half to hold.
kz::Motion ThreeMinutes() {
  kz::Motion motion;
  for (int i = 0; i < kPoses; ++i) {
    kz::Pose pose = BenchPose(i);
    pose.travelTime = 30;
    pose.holdTime = 30;
    motion.poses.push_back(pose);
  }
  return motion;
}

}  // namespace

void PrintPhysicalCheckTimings(int repetitions) {
  const kz::ServoTimeline timeline = kz::MotionTimeline(ThreeMinutes(), kz::ProgramOptions{});
  // The timeline's moments run from 0 through end inclusive, hence the 1.
  const std::int64_t moments = timeline.end() + 1;
  // The processor's time as well as the clock's: on a machine shared with
  // other work the clock also counts the time others had.
  std::vector<double> times, cpuTimes;
  std::size_t findings = 0;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    // Only the last run's count of findings is kept and printed.
    findings = kz::CheckRun(kz::StandardFigure(), timeline).size();
    cpuTimes.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  std::sort(cpuTimes.begin(), cpuTimes.end());
  // The index size/2 picks the upper of the middle pair when the count is even: 20 runs give index
  // 10.
  const double median = times[times.size() / 2];
  const double cpuMedian = cpuTimes[cpuTimes.size() / 2];
  std::printf(
      "\nphysical check: %d poses, %lld moments (%.0f s), %zu findings, best and median "
      "of %d runs\n",
      kPoses, static_cast<long long>(moments),
      static_cast<double>(moments) / kz::kCheckMomentsPerSecond, findings, repetitions);
  std::printf("%-18s %10s %10s %14s %14s %14s\n", "operation", "best ms", "median ms",
              "us per moment", "median cpu ms", "cpu us/moment");
  // Per-moment figures are median ms × 1000 / moments: 54 ms over 10,801 moments gives 5.00 µs.
  std::printf("%-18s %10.2f %10.2f %14.2f %14.2f %14.2f\n", "check", times.front(), median,
              median * 1000 / static_cast<double>(moments), cpuMedian,
              cpuMedian * 1000 / static_cast<double>(moments));
}
