#pragma once

#include "link/link_session.h"
#include "model/motion_document.h"
#include "platform/sleep.h"
#include "ui/editor_ui.h"

namespace kz {

// The "リモート接続" box (1063) of the main window.

// The handler of the box after the click: connects when it is now set
// (asking first, 150, when no card is known; clearing it again on failure),
// disconnects when it is cleared, and switches the robot controls to match.
// The card is written on the link's worker (LinkSession::Run); `sleep`
// paces the card write retries (by default the link's, which a cancel ends).
void ToggleRemoteConnection(MotionDocument& document, EditorUi& ui, LinkSession& link,
                            const SleepFunction& sleep = {});

// After an exchange with the robot: a remote connection whose card has just
// failed is shown as it is, ended (the box cleared, playback stopped, the
// robot controls idle), so that the next connect starts it afresh.
void FollowLinkFailure(MotionDocument& document, Controls& controls);

}  // namespace kz
