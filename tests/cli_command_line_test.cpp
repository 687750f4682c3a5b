// kzmotion-cli's command line, as a child process: what it refuses and how it
// says so, the help of every command, and the general options' places.
#include <gtest/gtest.h>

#include <string>

#include "fakes/cli_run.h"
#include "fakes/temp_folder.h"

namespace kz::testing {
namespace {

// These are all the commands the help test checks. Each must be listed in the tool's help and must
// answer its own help in four forms.
const char* const kCommands[] = {
    "write",       "read",         "dump",           "send",           "play",         "capture",
    "record",      "repair-jumps", "jumps-to-names", "names-to-jumps", "convert-eyes", "exec",
    "import-logs", "run",          "preview"};

// Each refusal names what is wrong, then shows the usage of the command (or
// of the tool), and exits with 2; nothing of the command runs.
TEST(CliCommandLine, ARefusedCommandLineNamesWhatIsWrong) {
  // Each case gives the arguments, the message that must open the output, and a piece of usage
  // that must appear somewhere in it. --help after an unknown command is still refused.
  const struct {
    std::string arguments;
    std::string says;
    std::string usage;
  } cases[] = {
      {"", "kzmotion-cli: needs a command", "kzmotion-cli [OPTIONS] COMMAND"},
      {"wirte WALK.KZI", "kzmotion-cli: unknown command wirte", "kzmotion-cli [OPTIONS] COMMAND"},
      {"wirte --help", "kzmotion-cli: unknown command wirte", "kzmotion-cli [OPTIONS] COMMAND"},
      {"--no-such-option", "kzmotion-cli: unknown option --no-such-option",
       "kzmotion-cli [OPTIONS] COMMAND"},
      {"--settings", "kzmotion-cli: --settings needs a value: FILE",
       "kzmotion-cli [OPTIONS] COMMAND"},
      {"run WALK.KM4 --colour red", "kzmotion-cli run: unknown option --colour",
       "Usage: kzmotion-cli [OPTIONS] run PROGRAM.KM4 [--posture 0|1|2] [--json]\n"
       "       kzmotion-cli [OPTIONS] run IMAGE.BIN [--word N] [--json]\n"
       "kzmotion-cli run --help shows its options.\n"},
      {"run WALK.KM4 --posture 7", "kzmotion-cli run: --posture takes a number from 0 to 2, not 7",
       "kzmotion-cli [OPTIONS] run PROGRAM.KM4"},
      {"run WALK.KM4 --posture=x", "kzmotion-cli run: --posture takes a number from 0 to 2, not x",
       "kzmotion-cli [OPTIONS] run PROGRAM.KM4"},
      {"run A.KM4 B.KM4", "kzmotion-cli run: unexpected argument B.KM4",
       "kzmotion-cli [OPTIONS] run PROGRAM.KM4"},
      {"write WALK.KZI --model 2 --image A.BIN --word 473",
       "kzmotion-cli write: --word takes a number from 1 to 472, not 473",
       "kzmotion-cli [OPTIONS] write MOTION.KZI --model 2 --image IMAGE.BIN --word N"},
      {"exec WALK.KM4 --model 3 --card .",
       "kzmotion-cli exec: --model takes a number from 1 to 2, not 3",
       "kzmotion-cli [OPTIONS] exec"},
      {"convert-eyes A.KM4 --left 256 --right 0",
       "kzmotion-cli convert-eyes: --left takes a number from 0 to 255, not 256",
       "kzmotion-cli [OPTIONS] convert-eyes PROGRAM.KM4 --left N --right N"},
      {"send WALK.KZI --pose 0 --card .",
       "kzmotion-cli send: --pose takes a pose number from 1, not 0",
       "kzmotion-cli [OPTIONS] send"},
      {"send WALK.KZI --pose", "kzmotion-cli send: --pose needs a value: N",
       "kzmotion-cli [OPTIONS] send"},
      {"play WALK.KZI", "kzmotion-cli play: needs either --card FOLDER or --flashair HOST",
       "kzmotion-cli [OPTIONS] play MOTION.KZI (--card FOLDER | --flashair HOST)"},
      {"read A.KM4", "kzmotion-cli read: -o is required",
       "kzmotion-cli [OPTIONS] read PROGRAM.KM4 -o OUT.KZI"},
      {"dump", "kzmotion-cli dump: FILE is required", "kzmotion-cli [OPTIONS] dump FILE"},
      {"preview WALK.KZI -o A.png --fps 10", "kzmotion-cli preview: --fps is for --frames",
       "kzmotion-cli [OPTIONS] preview MOTION.KZI --frames DIR --fps N"},
  };
  // The runs pass no settings or setup, and the named files do not exist, so exit 2 shows each
  // refusal comes from parsing rather than from a failed read, which exits 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProcessRun run = RunCli({}, c.arguments);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // rfind with position 0 matches only at the start, so this checks that the output begins with
    // the message followed directly by the usage line.
    EXPECT_EQ(run.output.rfind(c.says + "\nUsage: ", 0), 0u) << run.output;
    // The usage may be the tool's or the command's and may span lines, as the run case with its
    // two usage forms shows.
    EXPECT_NE(run.output.find(c.usage), std::string::npos) << run.output;
  }
}

// `--help` after a command, or before it, shows that command's help; the
// tool's own lists every command.
TEST(CliCommandLine, EveryCommandHasItsHelp) {
  const ProcessRun tool = RunCli({}, "--help");
  EXPECT_EQ(tool.exitCode, 0);
  for (const std::string command : kCommands) {
    SCOPED_TRACE(command);
    // The leading newline, the two spaces and the trailing space tie the match to a listing line.
    // A command does not count as listed just because its name appears inside other text.
    EXPECT_NE(tool.output.find("\n  " + command + " "), std::string::npos) << "listed";
    // Short and long help, help before the command, and help after a positional argument must all
    // give the same command help with exit 0.
    for (const std::string& arguments :
         {command + " --help", command + " -h", "--help " + command, command + " A.KZI --help"}) {
      const ProcessRun help = RunCli({}, arguments);
      EXPECT_EQ(help.exitCode, 0) << arguments << "\n" << help.output;
      // The help must open with this command's usage line, not the tool's.
      EXPECT_EQ(help.output.rfind("Usage: kzmotion-cli [OPTIONS] " + command + " ", 0), 0u)
          << arguments << "\n"
          << help.output;
      // The help must contain an Options section whose first entry is -h,--help.
      EXPECT_NE(help.output.find("\nOptions:\n  -h,--help "), std::string::npos) << help.output;
    }
  }
  const ProcessRun run = RunCli({}, "run --help");
  // This spot-checks that a command's own option appears, with its description, in that command's
  // help.
  EXPECT_NE(run.output.find("\n  --posture N      the posture the program reads"),
            std::string::npos)
      << run.output;
}

// The general options may also follow the command and its words.
TEST(CliCommandLine, TheGeneralOptionsMayFollowTheCommand) {
  TempFolder folder;
  // This settings file chooses English while the environment asks for Japanese, so English output
  // shows the file was applied.
  const std::string english = folder.Write("en.ini", "[GENERAL]\r\nLANGUAGE=en\r\n");
  const std::string write = "write " + folder.Path("NONE.KZI") + " -o " + folder.Path("x.KM4");
  for (const std::string& arguments :
       {"--settings " + english + " " + write, write + " --settings " + english}) {
    // Both placements run under LANGUAGE=ja, so only the --settings file can switch the message to
    // English, wherever it stands.
    const ProcessRun run = RunCli({.prefix = "LANGUAGE=ja"}, arguments);
    // NONE.KZI does not exist, so write fails with exit 1 and the read-failure message, not a
    // usage error.
    EXPECT_EQ(run.exitCode, 1) << arguments;
    EXPECT_EQ(run.output, "Could not read the motion data file.\n") << arguments;
  }
}

}  // namespace
}  // namespace kz::testing
