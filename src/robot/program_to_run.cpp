/*
 * Sends a program to the binary runner with its base and entry address, or to the text runner with
 * the posture.
 */
#include "robot/program_to_run.h"

#include "robot/binary_program_run.h"
#include "robot/text_program_run.h"

namespace kz {

DryRun RunProgram(const ProgramToRun& program, Posture posture) {
  return program.binary ? RunBinaryProgram(program.bytes, program.base, program.start)
                        : RunProgramText(program.bytes, posture);
}

}  // namespace kz
