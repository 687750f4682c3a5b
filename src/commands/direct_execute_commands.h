#pragma once

#include <string>

#include "link/link_session.h"
#include "model/motion_document.h"
#include "platform/mount_point.h"
#include "ui/editor_ui.h"

namespace kz {

// Where the system's temporary files go and how the card's root is found.
struct DirectExecuteEnvironment {
  // With its final separator; empty takes $TMPDIR, else /tmp/. TEMP.BIN
  // goes into a private folder made inside it for the run.
  std::string temporaryFolder;
  MountPointFinder mountPointOf = [](std::string_view path) { return FileSystemRootOf(path); };
};

// The handler of the "直接実行" button: places a program for the robot and,
// except on the model-2 Wi-Fi road, tells the robot to run it. Model 1 runs
// a program text file the user picks; model 2 the motion being edited, with
// the window's loop settings, written as a binary program. A program or a
// motion holding a value the robot must never get is refused (message 306)
// before anything reaches the card; for a program text that holds poses the
// standard values are loaded to tell. The program is placed and the command
// written on the link's worker (LinkSession::Run). True when the program was
// placed (and the command written, where one follows); every failure has
// been reported.
bool DirectExecute(MotionDocument& document, EditorUi& ui, LinkSession& link,
                   const DirectExecuteEnvironment& environment = {});

// Model 1 with the program text file given: as DirectExecute
// without the file dialog.
bool DirectExecuteProgram(MotionDocument& document, CommandUi ui, LinkSession& link,
                          const std::string& programPath);

// Model 2 with the document's motion as it stands, its loop settings
// included: as DirectExecute without taking them from the window.
bool DirectExecuteMotion(MotionDocument& document, CommandUi ui, LinkSession& link,
                         const DirectExecuteEnvironment& environment = {});

}  // namespace kz
