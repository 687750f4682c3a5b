/*
 * Times dry runs of the largest programs the editor writes and sets each against reading the same
 * text. LargestMotion builds a motion of kPoses bench poses, which is written as program text at
 * loop counts 1, 10 and 100, and once as a per-posture text. Each table row times the dry run and
 * the reader with BestMs. MovesOrExit turns every dry run into a count of moves and leaves its
 * step count in lastSteps for the row's print. A binary image of the loop-100 motion ends the
 * table; it has no reader to compare against.
 */
#include "bench/dry_run_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_pose.h"
#include "formats/binary_program.h"
#include "formats/program_reader.h"
#include "formats/program_writer.h"
#include "model/motion.h"
#include "robot/binary_program_run.h"
#include "robot/text_program_run.h"

namespace {

// Poses in every motion here; the table's heading prints it too.
constexpr int kPoses = 180;

// Torque is switched on at the start and off at the end, and sounds play at both ends, so the
// written program holds those statements as well as the poses.
kz::Motion LargestMotion(int loopCount) {
  kz::Motion motion;
  motion.loopCount = loopCount;
  motion.startTorqueOn = 1;
  motion.endTorqueOff = 1;
  motion.startSound = "voice\\303.wav";
  motion.endSound = "voice\\304.wav";
  for (int i = 0; i < kPoses; ++i) motion.poses.push_back(BenchPose(i));
  return motion;
}

// The best of `repetitions` runs, in milliseconds; `moves` gets what the
// last run counted.
double BestMs(int repetitions, const std::function<std::size_t()>& operation, std::size_t& moves) {
  // Starts high so that the first run always replaces it; with no repetitions the result stays
  // 1e300 and `moves` is left as it was.
  double best = 1e300;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    moves = operation();
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
  }
  return best;
}

// The steps of the last run counted, against the dry run's limit.
std::int64_t lastSteps = 0;

// Stores the steps before checking for an error, then exits the whole bench on any failed run, so
// a row never shows figures of a failed run.
std::size_t MovesOrExit(const kz::DryRun& run) {
  lastSteps = run.steps;
  if (run.error) {
    std::fprintf(stderr, "kzbench: the dry run failed: %s\n",
                 kz::DryRunErrorText(*run.error).c_str());
    std::exit(1);
  }
  std::size_t moves = 0;
  // The comparison adds 1 for each move event and 0 for any other.
  for (const auto& event : run.events) moves += event.kind == kz::RobotEvent::Kind::kMove;
  return moves;
}

}  // namespace

void PrintDryRunTimings(int repetitions) {
  std::printf("\nDry runs of %d poses (best of %d), against reading the same text\n\n", kPoses,
              repetitions);
  std::printf("%-24s %10s %8s %10s %10s %8s %12s %8s\n", "program", "bytes", "moves", "run ms",
              "read ms", "ratio", "us per move", "steps");
  kz::ProgramOptions options;
  const auto row = [&](const std::string& name, const std::string& text, kz::Posture posture) {
    std::size_t moves = 0;
    std::size_t ignored = 0;
    const double run = BestMs(
        repetitions, [&] { return MovesOrExit(kz::RunProgramText(text, posture)); }, moves);
    const double read = BestMs(
        repetitions,
        [&] { return kz::ParseProgramText(text, options.standardValues, 1000).poses.size(); },
        ignored);
    // The steps come from the last dry run; the read timing runs after it but never touches
    // lastSteps. Microseconds per move are 1000 × run ms / moves: 12 ms over 540 moves gives
    // 22.222.
    std::printf("%-24s %10zu %8zu %10.2f %10.2f %8.2f %12.3f %8lld\n", name.c_str(), text.size(),
                moves, run, read, run / read, 1000.0 * run / static_cast<double>(moves),
                static_cast<long long>(lastSteps));
  };
  for (const int loops : {1, 10, 100}) {
    const std::string text = kz::BuildProgramText(LargestMotion(loops), options).value_or("");
    row("text, loop " + std::to_string(loops), text, kz::Posture::kStanding);
  }
  // Set only around this one build and reset at once, because `row` captures `options` by
  // reference and later rows read it.
  options.perPosture = true;
  const std::string perPosture = kz::BuildProgramText(LargestMotion(1), options).value_or("");
  options.perPosture = false;
  // The same per-posture text is run while standing and in the chair, since its path can differ by
  // posture.
  row("text, per posture, stand", perPosture, kz::Posture::kStanding);
  row("text, per posture, chair", perPosture, kz::Posture::kChair);

  // Built at kDirectExecBase, and run with that value for both of the run's addresses.
  const std::string image =
      kz::BuildBinaryProgram(LargestMotion(100), kz::BinaryProgramOptions{}, kz::kDirectExecBase)
          .value_or("");
  std::size_t moves = 0;
  const double run = BestMs(
      repetitions,
      [&] {
        return MovesOrExit(kz::RunBinaryProgram(image, kz::kDirectExecBase, kz::kDirectExecBase));
      },
      moves);
  // The read and ratio columns print "-" because no text is read for the image.
  std::printf("%-24s %10zu %8zu %10.2f %10s %8s %12.3f %8lld\n", "binary, loop 100", image.size(),
              moves, run, "-", "-", 1000.0 * run / static_cast<double>(moves),
              static_cast<long long>(lastSteps));
}
