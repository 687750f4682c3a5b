/*
 * Wraps CLI11 as kzmotion-cli's command line: one app for the tool, with one subcommand per
 * command, whose forms and run function are kept in commands_. Parse runs CLI11, turns help,
 * version and parse errors into output and an exit code, checks the --settings and --setup paths,
 * and hands back the chosen command's run. CommandHelp, a CLI11 formatter set on the tool, writes
 * the help from the same forms that Refuse uses for its usage lines. The Add* helpers bind options
 * to variables the caller owns, which must outlive the parse.
 */
#include "cli/command_line.h"

#include <cstdio>
#include <regex>
#include <sstream>

#include "cli/exit_codes.h"
#include "cli/number_word.h"
#include "version.h"

namespace kz {
namespace {

constexpr const char* kTool = "kzmotion-cli";
// Where the help's second column starts: after "  " and a 16-letter name.
constexpr std::size_t kHelpColumn = 19;

constexpr const char* kToolHeader =
    "Usage: kzmotion-cli [--help | --version]\n"
    "       kzmotion-cli [OPTIONS] COMMAND ...\n"
    "\n"
    "KZMotion without a window: the motion editor for the Kazo robot.\n"
    "\n"
    "Commands:\n";

constexpr const char* kToolFooter =
    "\n"
    "OPTIONS may also follow the command; COMMAND --help shows the command's own.\n"
    "FOLDER is the card folder that holds ADDON; HOST the FlashAir name or host:port.\n"
    "Messages are printed as the editor shows them, in the language of the settings\n"
    "([GENERAL] LANGUAGE=ja or en), else of the locale (LANGUAGE, LC_ALL, LANG).\n"
    "Exit codes: 0 success, 1 the operation failed, 2 bad command line,\n"
    "130 play stopped with Ctrl+C.\n";

constexpr const char* kCommandFooter =
    "OPTIONS (--settings FILE, --setup FILE, --yes) go before or after the command;\n"
    "kzmotion-cli --help tells what they do.\n";

// `name` in the first column and `text` from kHelpColumn on, on the next
// line when the name leaves no room; each of the text's lines indented.
void HelpLine(std::ostream& out, const std::string& name, const std::string& text) {
  out << "  " << name;
  if (text.empty()) {
    out << '\n';
    return;
  }
  const std::size_t used = 2 + name.size();
  // At least one space must separate the name from the text. A 16-letter name uses 18 columns and
  // one space pads it to 19. A 17-letter name uses 19, so its text starts on the next line, 19
  // spaces in.
  if (used + 1 > kHelpColumn)
    out << '\n' << std::string(kHelpColumn, ' ');
  else
    out << std::string(kHelpColumn - used, ' ');
  // Each newline in the text indents the following line to the column, so a summary broken with
  // '\n' stays lined up under its first line.
  for (const char c : text) {
    out << c;
    if (c == '\n') out << std::string(kHelpColumn, ' ');
  }
  out << '\n';
}

// A lone "-" counts as a plain word, not an option.
bool IsOptionWord(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// The usage lines of a command (or, for nullptr, of the tool).
std::string UsageOf(const std::string& name, const std::vector<CommandForm>* forms) {
  // The tool's own usage, for a refusal made before any command was chosen.
  if (!forms) return "Usage: kzmotion-cli [OPTIONS] COMMAND ...\n";
  std::string usage;
  // The first form gets "Usage: " and each later form seven spaces, so all the synopses line up
  // one below another.
  for (const CommandForm& form : *forms)
    usage += (usage.empty() ? "Usage: " : "       ") + std::string(kTool) + " [OPTIONS] " + name +
             " " + form.synopsis + "\n";
  return usage;
}

// What is wrong with a refused command line, from the words nobody took
// (`extras`) when there are any.
std::string Problem(const CLI::ParseError& error, const std::vector<std::string>& extras,
                    bool inCommand) {
  // Checks go from most to least specific. Outside a command, a plain extra word is taken as an
  // unknown command name. Then comes an unknown option, then a missing command, then a stray
  // argument. Anything else falls back to CLI11's own message.
  const bool unused = dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr;
  if (!inCommand)
    for (const std::string& word : extras)
      if (!IsOptionWord(word)) return "unknown command " + word;
  if (unused || !inCommand)
    for (const std::string& word : extras)
      if (IsOptionWord(word)) return "unknown option " + word.substr(0, word.find('='));
  if (!inCommand && dynamic_cast<const CLI::RequiredError*>(&error)) return "needs a command";
  if (unused && !extras.empty()) return "unexpected argument " + extras.front();
  // "--at: 1 required SECONDS missing"
  static const std::regex missingValue(R"(^(\S+): \d+ required (\S+) missing$)");
  std::smatch value;
  const std::string what = error.what();
  if (std::regex_match(what, value, missingValue))
    return value[1].str() + " needs a value: " + value[2].str();
  return what;
}

}  // namespace

// The help of a command, or the tool's own with the list of commands.
class CommandHelp : public CLI::Formatter {
 public:
  // The help column is set to the same 19 that HelpLine uses, so option lines and command lines
  // align. Positionals are headed "Arguments".
  explicit CommandHelp(const CommandLine& line) : line_(line) {
    column_width(kHelpColumn);
    label("Positionals", "Arguments");
  }

  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    std::ostringstream out;
    // The tool's help gives one line per form of each command, in the order the commands were
    // added, followed by the general options.
    if (app == &line_.tool_) {
      out << kToolHeader;
      for (const CommandLine::Command& command : line_.commands_)
        for (const CommandForm& form : command.forms)
          HelpLine(out, command.app->get_name() + " " + form.synopsis, form.summary);
      out << "\nOptions:\n";
      for (const CLI::Option* option : app->get_options()) out << make_option(option, false);
      out << kToolFooter;
      return out.str();
    }
    // A command's help has its usage lines, description, arguments and options, then a reminder
    // about the general options.
    for (const CommandLine::Command& command : line_.commands_)
      if (command.app == app) out << UsageOf(app->get_name(), &command.forms);
    out << '\n' << app->get_description() << '\n';
    out << make_positionals(app) << make_groups(app, mode) << '\n' << kCommandFooter;
    return out.str();
  }

  // The value's name after the option's; an argument's name says it all.
  std::string make_option_opts(const CLI::Option* option) const override {
    // Flags (type size 0) and positionals get no value name; --pose, for example, shows as "--pose
    // N".
    if (option->get_positional() || option->get_type_size() == 0) return "";
    return " " + option->get_type_name();
  }

 private:
  const CommandLine& line_;
};

CommandLine::CommandLine() : tool_("KZMotion without a window", kTool) {
  // Subcommands take these over as they are added.
  tool_.formatter(std::make_shared<CommandHelp>(*this));
  tool_.set_help_flag("-h,--help", "show this text; after COMMAND, the command's help");
  tool_.fallthrough();  // the general options may follow the command
  // As before: an option given twice takes the last value.
  tool_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Exactly one command is required. Giving none raises a RequiredError, which Problem reports as
  // "needs a command".
  tool_.require_subcommand(1);

  // The two paths land in members first. Parse copies them into Parsed only after their NUL check.
  settingsOption_ = AddTextOption(tool_, "--settings", settingsPath_, "FILE",
                                  "settings file to read instead of KZMotion.ini (never written)");
  setupOption_ =
      AddTextOption(tool_, "--setup", setupPath_, "FILE",
                    "robot setup file (STARTUP.XML or STARTUP.BIN) with the standard values");
  tool_.add_flag("--yes", yes_, "answer Yes to the questions the command asks (else No)");
  tool_.set_version_flag("--version", std::string(kTool) + " (KZMotion) " + kVersion,
                         "show the version");
}

CLI::App& CommandLine::Add(const std::string& name, std::vector<CommandForm> forms,
                           const std::string& description, CommandRun run) {
  CLI::App* app = tool_.add_subcommand(name, description);
  app->set_help_flag("-h,--help", "show this text");
  // The app pointer is kept so that Chosen and CommandHelp can find the forms and run of the
  // subcommand that was parsed.
  commands_.push_back({app, std::move(forms), std::move(run)});
  return *app;
}

const CommandLine::Command* CommandLine::Chosen() const {
  const auto chosen = tool_.get_subcommands();
  // Nothing is chosen when the parse failed before it reached a command name.
  if (chosen.empty()) return nullptr;
  for (const Command& command : commands_)
    if (command.app == chosen.front()) return &command;
  return nullptr;
}

int CommandLine::Refuse(const CLI::ParseError& error) const {
  const Command* command = Chosen();
  const std::string who =
      command ? std::string(kTool) + " " + command->app->get_name() : std::string(kTool);
  // For example, check given --foo prints "kzmotion-cli check: unknown option --foo", then check's
  // usage, then "kzmotion-cli check --help shows its options."
  std::fprintf(
      stderr, "%s: %s\n%s%s --help %s\n", who.c_str(),
      Problem(error, tool_.remaining(true), command != nullptr).c_str(),
      UsageOf(command ? command->app->get_name() : "", command ? &command->forms : nullptr).c_str(),
      who.c_str(), command ? "shows its options." : "lists the commands.");
  return kBadCommandLine;
}

CommandLine::Parsed CommandLine::Parse(int argc, const char* const* argv) {
  Parsed parsed;
  try {
    tool_.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    // The help of an unknown command is no help.
    if (!Chosen() && !tool_.remaining().empty()) {
      // For example, "kzmotion-cli frobnicate --help" has no chosen command and leaves frobnicate
      // unparsed, so it exits with 2 instead of showing the tool's help.
      parsed.exitCode = Refuse(help);
      return parsed;
    }
    std::fputs(tool_.help().c_str(), stdout);  // the chosen command's, if any
    return parsed;
  } catch (const CLI::CallForVersion& version) {
    // CLI11 carries the version text set in the constructor as the exception's message.
    std::printf("%s\n", version.what());
    return parsed;
  } catch (const CLI::ParseError& error) {
    // run stays empty, so the caller runs nothing and exits with 2.
    parsed.exitCode = Refuse(error);
    return parsed;
  }
  const auto take = [&parsed](const CLI::Option* option, const std::string& path,
                              std::optional<std::string>& into) {
    // An option that was not given leaves its optional empty. A given path holding a NUL sets exit
    // code 2 and stops.
    if (option->count() == 0) return true;
    into = CommandLinePath(path);
    if (!into) parsed.exitCode = kBadCommandLine;
    return into.has_value();
  };
  if (!take(settingsOption_, settingsPath_, parsed.options.settingsPath) ||
      !take(setupOption_, setupPath_, parsed.options.setupPath))
    return parsed;
  parsed.options.yes = yes_;
  // After a successful parse, require_subcommand(1) guarantees a chosen command, so Chosen() is
  // not null here.
  parsed.run = Chosen()->run;
  return parsed;
}

CLI::Option* AddFileArgument(CLI::App& command, const std::string& name, std::string& path,
                             const std::string& description) {
  // A missing file becomes a RequiredError that names the argument.
  return command.add_option(name, path, description)->required();
}

CLI::Option* AddTextOption(CLI::App& command, const std::string& name, std::string& value,
                           const std::string& valueName, const std::string& description) {
  return command.add_option(name, value, description)->type_name(valueName);
}

CLI::Option* AddCheckedOption(CLI::App& command, const std::string& name,
                              const std::string& valueName, const std::string& description,
                              std::function<bool(const std::string&)> take,
                              const std::string& refusal) {
  return command
      .add_option_function<std::string>(
          name,
          [take = std::move(take), refusal](const std::string& text) {
            // The value is checked while it is parsed, so a bad one stops the parse. For example,
            // --left 300 is refused with "--left takes a number from 0 to 255, not 300".
            if (!take(text)) throw CLI::ValidationError(refusal + ", not " + text);
          },
          description)
      ->type_name(valueName);
}

CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, std::optional<int>& value,
                             int lowest, int highest, const std::string& description) {
  return AddCheckedOption(
      command, name, "N", description,
      [&value, lowest, highest](const std::string& text) {
        // NumberWord gives nullopt for a non-number or a number out of range. That empties value
        // and refuses the word.
        value = NumberWord(text, lowest, highest);
        return value.has_value();
      },
      name + " takes a number from " + std::to_string(lowest) + " to " + std::to_string(highest));
}

}  // namespace kz
