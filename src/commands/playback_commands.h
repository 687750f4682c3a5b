#pragma once

#include <chrono>

#include "link/link_session.h"
#include "link/playback.h"
#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// The main window's live commands: remote send (button 14) and playback
// (check box 1061, paced by timer 0). Their requests run on the link's
// worker (LinkSession::Run): with a window that can be woken they return
// at once and their outcome follows when it is delivered.

// Stores the editor into the current pose and sends it to the robot; true
// when it was sent.
bool RemoteSendCurrentPose(MotionDocument& document, EditorUi& ui, LinkSession& link);

// Follows check box 1061: starts playback from the first pose when it was
// set and there are poses, else stops it. A motion holding a value the
// robot must never get does not start (message 306), and the box is cleared.
void TogglePlayback(MotionDocument& document, EditorUi& ui, LinkSession& link);

// One step: sends the next pose and arms timer 0 until the next one is due
// (while another request is under way, a little later).
// The loop count (field 1052) and back and forth (box 1054) are taken from
// the window at each step, so an edit there counts from the next pass. When
// playback ends, box 1061 is cleared.
void PlaybackStep(MotionDocument& document, EditorUi& ui, LinkSession& link);

// One step of a playback on the calling thread (StepPlayback), a failed send
// shown in its box.
PlaybackSent StepPlayback(MotionDocument& document, const LinkSession& link, Prompts& prompts,
                          const MonotonicClock& clock = SteadyNow);

}  // namespace kz
