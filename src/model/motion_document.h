#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/edit_session.h"
#include "model/pose.h"
#include "model/recognition_word.h"
#include "model/settings.h"

namespace kz {

// What the editor works with besides the motion: the editing session (the
// motion, the pose shown, the undo history, the file), playback, the robot
// link, and the settings the editor works by.
class MotionDocument {
 public:
  // Takes KAZO_MODEL and MAX_POSE from `settings`, the one settings value
  // of the run; the other settings are taken by LoadEditorSettings.
  explicit MotionDocument(Settings settings);
  // The same on the settings file at `iniPath`, read here.
  explicit MotionDocument(std::string iniPath);

  MotionDocument(const MotionDocument&) = delete;
  MotionDocument& operator=(const MotionDocument&) = delete;

  Settings& settings() { return *settings_; }
  const Settings& settings() const { return *settings_; }
  // For what outlives the document, as the window's own place does.
  std::shared_ptr<Settings> sharedSettings() const { return settings_; }
  int poseCount() const { return session.poseCount(); }
  const Pose& current() const { return session.current(); }
  bool hasCurrentPose() const { return session.hasCurrentPose(); }

  bool slowCheck = false;
  std::int32_t kazoModel = 1;
  std::string iniPath;  // where the settings file is, as settings().path()
  // The motion being edited; never more than maxPose poses.
  EditSession session;
  std::int32_t playPose = 0;
  std::int32_t playRepeat = 0;
  bool playing = false;
  bool playBackward = false;
  // The pose the live playback sent last, -1 before it sent one.
  std::int32_t sentPose = -1;
  // When the next pose of the playback is due, on the monotonic clock.
  std::chrono::steady_clock::time_point playDue;
  std::int32_t slowRatio = 5;
  std::int32_t defaultTravelTime = 60;
  std::int32_t defaultHoldTime = 60;
  std::uint32_t defaultLedColor = 0x000080FF;
  std::string cardFolder;
  bool useFlashAir = false;
  std::string flashAirHost = "flashair";  // "host" or "host:port" of the Wi-Fi card
  bool powerCheck = false;
  std::int32_t programTorque = 80;
  std::optional<StandardValues> standardValues;
  // A setup file chosen for this run only: it stands in for the one
  // in the settings until the user picks another.
  std::optional<std::string> setupOverride;
  // The last exchange with the robot's card failed (it did not answer, or
  // could not be written): the link is shown as failed, not as on, until an
  // exchange succeeds or the user ends the link.
  bool linkFailed = false;
  std::string logPath;
  std::int32_t logFixAnswer = 0;  // 0 not asked yet, 1 correct to origin, 2 reject
  std::int32_t jumpsToBlockNames = 0;
  bool speedCheck = true;
  std::int32_t maxPose = 180;
  std::vector<RecognitionWord> words;
  bool wordsLoaded = false;  // "Ninshiki.csv" is read once per document

 private:
  std::shared_ptr<Settings> settings_;
};

}  // namespace kz
