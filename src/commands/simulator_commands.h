#pragma once

#include "link/link_session.h"
#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// Handler of the simulator box (1064) after the click: starts the simulator
// when the box is now set (asking for the executable when it is not where
// the settings say), closes it when the box is now cleared, and sets the
// controls for either. The wait for a started simulator's socket runs on the
// link's worker; the box and the controls follow once it is over (cleared
// again when it is cancelled). Message 189 when it could not be started.
void ToggleSimulator(MotionDocument& document, EditorUi& ui, LinkSession& link);

}  // namespace kz
