#pragma once

#include <string>

#include "link/link_failure.h"
#include "link/link_session.h"
#include "model/motion_document.h"
#include "platform/sleep.h"

namespace kz {

// The simulator: a separate program that shows the robot on the screen.
// While its socket is known, remote send and capture exchange their record
// files with it through the link's exchange folder.

inline constexpr const char* kSimulatorExecutable = "KZSimulator";

// Where the settings say the executable is: SIMULATOR/FOLDER_PATH, by
// default the settings file's folder (absolute), or for an installed editor
// its own folder (where `cmake --install` puts KZSimulator). Not checked.
std::string SimulatorPath(const MotionDocument& document);

// Starts the executable at `exePath` with "-m" and waits up to 100 x 100 ms
// for its socket. The process is reaped whenever it ends. Fails as
// kSimulatorNotStarted when it could not be started; succeeds also when the
// socket never appeared.
LinkResult StartSimulator(LinkSession& link, const std::string& exePath,
                          const SleepFunction& sleep = SleepMilliseconds);

// After a start from `exePath`: its folder is remembered (without its final
// separator) and the records go through the temporary folder.
void RememberSimulator(MotionDocument& document, LinkSession& link,
                       const std::string& exePath);

// Sends the close request to a known simulator and forgets it.
void CloseSimulator(LinkSession& link);

// Posts `value` to the simulator when its socket is known.
void NotifySimulator(const LinkSession& link, int value);

}  // namespace kz
