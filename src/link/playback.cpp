#include "link/playback.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "link/send_to_robot.h"

namespace kz {
namespace {

// Milliseconds from `now` until the next pose is due, and that due time
// moved on by `periodMs` past the pose just sent.
int NextWait(MotionDocument& document, int periodMs, std::chrono::steady_clock::time_point now) {
  document.playDue += std::chrono::milliseconds(periodMs);
  if (document.playDue <= now) {
    document.playDue = now;  // running late: go on from here
    return 0;
  }
  const auto left = document.playDue - now;
  // Rounded up: a timer that fires early would send before the due time.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<std::int64_t>(ms, std::numeric_limits<int>::max()));
}

// Counts a finished pass; true when the loop count asks for another, which
// then starts from the first pose.
bool NextPass(MotionDocument& document) {
  ++document.playRepeat;
  if (document.playRepeat >= document.session.motion().loopCount) return false;
  document.playBackward = false;
  document.playPose = 0;
  return true;
}

// Moves to the pose after the one just sent; false when the pass is over.
bool Advance(MotionDocument& document) {
  const int count = document.poseCount();
  if (document.session.motion().backAndForth && count > 1) {
    if (document.playBackward) {
      if (document.playPose <= 0) return false;
      --document.playPose;
    } else if (document.playPose < count - 1) {
      ++document.playPose;
    } else {
      document.playBackward = true;
      document.playPose = count - 2;
    }
    return true;
  }
  if (document.playPose >= count - 1) return false;
  ++document.playPose;
  return true;
}

}  // namespace

int PlaybackPeriod(const MotionDocument& document, const Pose& pose) {
  const std::int64_t factor = document.slowCheck ? document.slowRatio : 1;
  const std::int64_t ms =
      (static_cast<std::int64_t>(pose.travelTime) * factor + pose.holdTime) * 1000 / 60;
  // A timer takes neither a negative nor an overlong wait.
  return static_cast<int>(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<int>::max()));
}

std::chrono::steady_clock::time_point SteadyNow() { return std::chrono::steady_clock::now(); }

void BeginPlayback(MotionDocument& document, const MonotonicClock& clock) {
  document.playPose = 0;
  document.playRepeat = 0;
  document.playBackward = false;
  document.playing = true;
  document.playDue = clock();
}

std::optional<int> NextPlaybackPose(MotionDocument& document) {
  if (!document.playing) return std::nullopt;
  // Poses deleted while playing: the pass is over where the motion now ends.
  if (document.playPose >= document.poseCount() &&
      (document.poseCount() == 0 || !NextPass(document))) {
    document.playing = false;
    return std::nullopt;
  }
  return document.playPose;
}

PlaybackSent FinishPlaybackStep(MotionDocument& document, int pose, bool sent,
                                const MonotonicClock& clock) {
  PlaybackSent step;
  // Stopped while the send was under way, or the send failed.
  if (!document.playing || !sent) {
    document.playing = false;
    return step;
  }
  step.pose = pose;
  // A pose deleted while it was sent has no period left to wait.
  const int period =
      pose < document.poseCount()
          ? PlaybackPeriod(document,
                           document.session.motion().poses[static_cast<std::size_t>(pose)])
          : 0;
  if (!Advance(document) && !NextPass(document)) {
    document.playing = false;
    return step;
  }
  step.waitMs = NextWait(document, period, clock());
  return step;
}

PlaybackSent StepPlayback(MotionDocument& document, const LinkSession& link, LinkResult& sendResult,
                          const MonotonicClock& clock) {
  sendResult = {};
  const std::optional<int> pose = NextPlaybackPose(document);
  if (!pose) return {};
  sendResult = SendRecord(document, link, *pose);
  return FinishPlaybackStep(document, *pose, sendResult.ok(), clock);
}

}  // namespace kz
