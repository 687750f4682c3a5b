/*
 * Gathers what programs are written with: the document's standard values when loaded, else
 * ProgramOptions' own, and two integer settings.
 */
#include "commands/program_options.h"

namespace kz {

ProgramOptions DocumentProgramOptions(const MotionDocument& document) {
  const Settings& settings = document.settings();
  ProgramOptions options;
  if (document.standardValues) options.standardValues = *document.standardValues;
  options.synchroRegister = settings.ReadInt(setting::kSynchroRegister);
  options.waitSynchroTime = settings.ReadInt(setting::kWaitSynchroTime);
  return options;
}

}  // namespace kz
