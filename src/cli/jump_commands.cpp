/*
 * Adds three commands that each run one jump-address operation on a single file, all built by
 * AddJumpCommand from a name, help texts and a function pointer. The operation gets the
 * NUL-checked path and the session's prompts, so any question it asks is answered from --yes. Its
 * true or false becomes exit code 0 or 1.
 */
#include "cli/jump_commands.h"

#include <memory>

#include "cli/exit_codes.h"
#include "commands/jump_commands.h"

namespace kz {
namespace {

using Operation = bool (*)(const std::string& path, Prompts& prompts);

// One jump tool on the one file it takes.
void AddJumpCommand(CommandLine& line, const std::string& name, const std::string& fileName,
                    const std::string& fileText, const std::string& summary,
                    const std::string& description, Operation operation) {
  // The path lives in a shared string that the parser writes and the run lambda reads after the
  // parse, long after this function has returned.
  const auto file = std::make_shared<std::string>();
  CLI::App& command = line.Add(name, {{fileName, summary}}, description,
                               [file, operation](Settings settings, const GlobalOptions& options) {
                                 const auto path = CommandLinePath(*file);
                                 if (!path) return kBadCommandLine;
                                 CliSession session(std::move(settings), options);
                                 // The session is built, and its editor settings loaded, before
                                 // the operation runs. Only its prompts are passed on.
                                 return operation(*path, session.prompts) ? kDone : kFailed;
                               });
  AddFileArgument(command, fileName, *file, fileText);
}

}  // namespace

void AddJumpCommands(CommandLine& line) {
  AddJumpCommand(line, "repair-jumps", "PROGRAM.KM4", "the motion program",
                 "point each loop's jump back at its count-down block (in place)",
                 "Points the jump back of each loop in a motion program at its count-down\n"
                 "block again, in place.",
                 RepairLoopCounterJumps);
  AddJumpCommand(line, "jumps-to-names", "PROGRAM.KM4", "the motion program",
                 "write PROGRAM.TXT, every jump naming its target block",
                 "Writes PROGRAM.TXT beside the program, every jump address replaced by the\n"
                 "name of the block it jumps to.",
                 ConvertJumpsToBlockNames);
  AddJumpCommand(line, "names-to-jumps", "TEXT.TXT", "the text of a program",
                 "write TEXT.KM4 from such a text; hexadecimal jumps stay unless --yes",
                 "Writes TEXT.KM4 beside such a text, every block name a jump names replaced\n"
                 "by the block's address; a jump that is already a hexadecimal address stays\n"
                 "unless --yes.",
                 ConvertBlockNamesToJumps);
}

}  // namespace kz
