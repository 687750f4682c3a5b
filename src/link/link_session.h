#pragma once

#include <optional>
#include <string>

#include "model/motion_document.h"

namespace kz {

// The simulator this editor started, while it may take the records.
struct SimulatorLink {
  std::optional<int> process;  // process id of the launched simulator
  bool found = false;          // its socket was found: the records go to it
  // Where the records are exchanged with it: the temporary folder, with its
  // final separator; empty before the first start.
  std::string exchangeFolder;
};

// The live link of one editor window or one command-line run: what it is
// connected to beyond the document's settings. The window ends it in its
// close sequence (Close); the command-line tool leaves its pose on the card.
class LinkSession {
 public:
  LinkSession() = default;
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;

  SimulatorLink simulator;

  // The end of the window's link: the card's pose file is cleared, so that
  // the robot does not take a stale pose up, and a simulator this editor
  // started is asked to close.
  void Close(MotionDocument& document);
};

}  // namespace kz
