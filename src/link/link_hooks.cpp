/*
 * Stores lambdas in the document's clearPoseFile and closeSimulator hooks that pass the document
 * on to ClearPoseFile and CloseSimulator.
 */
#include "link/link_hooks.h"

#include "link/send_to_robot.h"
#include "link/simulator.h"

namespace kz {

void InstallPoseFileClearing(MotionDocument& document) {
  document.clearPoseFile = [](MotionDocument& doc) { ClearPoseFile(doc); };
}

void InstallSimulatorClosing(MotionDocument& document) {
  document.closeSimulator = [](MotionDocument& doc) { CloseSimulator(doc); };
}

}  // namespace kz
