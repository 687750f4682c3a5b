#include "cli/run_command.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "cli/number_word.h"
#include "commands/program_file.h"
#include "dialogs/dry_run_timeline.h"
#include "formats/binary_program.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "robot/binary_program_run.h"
#include "robot/dry_run_report.h"
#include "robot/program_to_run.h"

namespace kz {
namespace {

struct RunWords {
  std::string input;
  std::optional<int> posture;
  std::optional<int> word;
  bool json = false;
};

std::optional<RunWords> ParseRunWords(const std::vector<std::string>& args) {
  RunWords words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--json") {
      words.json = true;
    } else if (arg == "--posture" && hasValue && (words.posture = NumberWord(args[++i], 0, 2))) {
    } else if (arg == "--word" && hasValue && (words.word = NumberWord(args[++i], 0, 65535))) {
    } else if (words.input.empty() && !arg.starts_with("-")) {
      words.input = arg;
    } else {
      std::fprintf(stderr, "kzmotion-cli run: unexpected %s\n", arg.c_str());
      return std::nullopt;
    }
  }
  if (words.input.empty()) {
    std::fputs("kzmotion-cli run: needs a program file\n", stderr);
    return std::nullopt;
  }
  return words;
}

// The timeline's lines are turned into UTF-8 in pieces of about this size.
constexpr std::size_t kPrintedPiece = 64 * 1024;

void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Timeline lines in UTF-8. A line whose names are no CP932 shows U+FFFD
// instead, as the JSON does, and the others stay.
void PrintUtf8(std::string_view lines) {
  if (const auto utf8 = Cp932ToUtf8(lines)) return Print(*utf8);
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size() - 1) + 1;
    Print(Cp932ToUtf8(lines.substr(0, end)).value_or("\xEF\xBF\xBD\n"));
    lines.remove_prefix(end);
  }
}

}  // namespace

int RunDryRunCommand(const std::vector<std::string>& args) {
  const auto words = ParseRunWords(args);
  if (!words) return kBadCommandLine;
  const bool binary = HasExtension(words->input, ".BIN");
  if ((binary && words->posture) || (!binary && words->word)) {
    std::fputs("kzmotion-cli run: --posture is for program text, --word for .BIN images\n", stderr);
    return kBadCommandLine;
  }
  const auto path = CommandLinePath(words->input);
  if (!path) return kBadCommandLine;
  auto bytes = ReadProgramFile(*path);
  if (!bytes) {
    std::fprintf(stderr, "kzmotion-cli run: cannot read %s\n", words->input.c_str());
    return kFailed;
  }

  ProgramToRun program{std::move(*bytes), binary, kDirectExecBase, kDirectExecBase};
  if (binary && words->word) {
    const auto start = DispatchStart(program.bytes, *words->word);
    if (!start) {
      std::fprintf(stderr, "kzmotion-cli run: %s has no motion for recognition number %d\n",
                   words->input.c_str(), *words->word);
      return kFailed;
    }
    program.base = 0;
    program.start = *start;
  }
  const DryRun run = RunProgram(program, static_cast<Posture>(words->posture.value_or(0)));

  // Printed as it is made: a run of many events is never held as one text.
  if (words->json) {
    WriteDryRunJson(run, [](std::string_view piece) { Print(piece); });
  } else {
    std::string lines;
    const auto printLines = [&] {
      PrintUtf8(lines);
      lines.clear();
    };
    WriteDryRunTimeline(run, [&](std::string_view line) {
      lines += line;
      if (lines.size() >= kPrintedPiece) printLines();
    });
    printLines();
    if (run.error)
      std::fprintf(stderr, "kzmotion-cli run: at offset %u (0x%08x): %s\n", run.error->offset,
                   run.error->offset, DryRunErrorText(*run.error).c_str());
  }
  return run.error ? kFailed : kDone;
}

}  // namespace kz
