#pragma once

#include <optional>
#include <string>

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

// Starts the executable at `exePath` with "-m". The process is reaped
// whenever it ends. nullopt when it could not be started.
std::optional<int> SpawnSimulator(const std::string& exePath);

// Waits up to 100 x 100 ms for the socket of the simulator `pid`; whether it
// appeared. Touches nothing else, so that it can run on the link's worker.
bool AwaitSimulatorSocket(int pid, const SleepFunction& sleep);

// After a start from `exePath`: its folder is remembered (without its final
// separator) and the records go through the temporary folder.
void RememberSimulator(MotionDocument& document, LinkSession& link, const std::string& exePath);

// Sends the close request to a known simulator and forgets it.
void CloseSimulator(LinkSession& link);

// Posts `value` to the simulator when its socket is known.
void NotifySimulator(const LinkSession& link, int value);

}  // namespace kz
