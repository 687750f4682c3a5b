#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kz {

// One entry of KZMotion.ini: where it lives and what a missing one reads as.
struct IntSetting {
  std::string_view section;
  std::string_view key;
  int defaultValue;
};

// On exactly when its integer reads 1.
struct BoolSetting {
  std::string_view section;
  std::string_view key;
  bool defaultValue;
};

// A text is read into `capacity` bytes with its terminator, as the
// platform's reader does: at most `capacity` - 1 are kept.
struct TextSetting {
  std::string_view section;
  std::string_view key;
  std::string_view defaultValue;
  std::size_t capacity;
};

// Every key of the settings file, by section. Each is read and written
// through these entries only, so a default or a capacity exists once.
namespace setting {

// [GENERAL]
inline constexpr IntSetting kKazoModel{"GENERAL", "KAZO_MODEL", 1};  // 1 or 2, from the parameters
// The language of the window and the messages: "ja" or "en"; empty, or any
// other value, follows the locale.
inline constexpr TextSetting kLanguage{"GENERAL", "LANGUAGE", "", 16};

// [POSE]
inline constexpr IntSetting kPoseTime{"POSE", "POSE_TIME", 60};   // a new pose's travel time
inline constexpr IntSetting kPoseWait{"POSE", "POSE_WAIT", 60};   // a new pose's hold time
inline constexpr IntSetting kLoopCount{"POSE", "LOOP_COUNT", 1};  // the loop field at start
// The back-and-forth box at start: on for any value but 0 (not only 1).
inline constexpr IntSetting kReverseCheck{"POSE", "REVERSE_CHECK", 0};
inline constexpr IntSetting kProgramTorque{"POSE", "PROGRAM_TORQUE", 80};  // model 2's torque
inline constexpr IntSetting kMaxPose{"POSE", "MAX_POSE", 180};          // poses a motion may hold
inline constexpr BoolSetting kSpeedCheck{"POSE", "SPEED_CHECK", true};  // refuse too fast poses
inline constexpr TextSetting kLedColor{"POSE", "LED_COLOR", "#FF8000", 16};  // a new pose's eyes
inline constexpr IntSetting kPatternCount{"POSE", "PATTERN_COUNT", 64};      // eye patterns listed
// The last program file; the reader gives the default (a built-in name it
// recognises as "none yet").
inline constexpr TextSetting kProgramPath{"POSE", "PATH", "", 260};
// The written program's synchronisation register ("REGISTOR" as the file
// spells it) and its wait.
inline constexpr IntSetting kSynchroRegister{"POSE", "SYNCHRO_REGISTOR", 0x0ef0};
inline constexpr IntSetting kWaitSynchroTime{"POSE", "WAIT_SYNCHRO_TIME", 15};

// [SOUND]: a new motion's start and end processing
inline constexpr TextSetting kStartSound{"SOUND", "START_SOUND", "voice\\303.wav", 260};
inline constexpr TextSetting kEndSound{"SOUND", "END_SOUND", "voice\\Y153.wav", 260};
inline constexpr IntSetting kStartWait{"SOUND", "START_WAIT", 100};
inline constexpr IntSetting kEndWait{"SOUND", "END_WAIT", 100};

// [REMOTE]: the link to the robot
inline constexpr BoolSetting kPowerCheck{"REMOTE", "POWER_CHECK", false};
inline constexpr BoolSetting kSlowCheck{"REMOTE", "SLOW_CHECK", false};
inline constexpr IntSetting kSlowRatio{"REMOTE", "SLOW_RATIO", 5};
inline constexpr BoolSetting kFlashAir{"REMOTE", "FLASH_AIR", false};  // Wi-Fi, not the card folder
inline constexpr TextSetting kFlashAirHost{"REMOTE", "FLASH_AIR_HOST", "flashair", 260};
inline constexpr TextSetting kCardFolder{"REMOTE", "FOLDER_DIRECTORY", "", 260};
// The size of the stock remote-connection main program on the card.
inline constexpr IntSetting kMainProgramSize{"REMOTE", "MAIN_PROGRAM_SIZE", 78087};
// Milliseconds the simulator is given to write a captured pose.
inline constexpr IntSetting kWaitCapture{"REMOTE", "WAIT_CAPTURE", 500};

// [SETUP]
inline constexpr TextSetting kSetupPath{"SETUP", "PATH", "", 256};  // the standard values' file

// [DATA]
inline constexpr TextSetting kEditDataPath{"DATA", "PATH", "",
                                           260};  // the motion last opened or saved

// [LOG]
// The last servo log; the reader gives the default (the first log's name).
inline constexpr TextSetting kLogPath{"LOG", "PATH", "", 260};

// [PROGRAM]
// The recognition number last used to find a binary program's dispatch entry.
inline constexpr IntSetting kBinaryDispatch{"PROGRAM", "BINARY_DISPATCH", 23};
// Whether the dry run of a program is shown after every write; it is shown
// whenever the program would fail on the robot.
inline constexpr BoolSetting kShowDryRun{"PROGRAM", "SHOW_DRY_RUN", true};

// [SIMULATOR]
// The simulator's folder; the reader gives the default (the settings
// file's folder).
inline constexpr TextSetting kSimulatorFolder{"SIMULATOR", "FOLDER_PATH", "", 260};

// [EDITOR]: the window's own conveniences
// Seconds between writes of the recovery file while the motion is modified;
// 0 writes none.
inline constexpr IntSetting kAutosaveSeconds{"EDITOR", "AUTOSAVE_SECONDS", 60};
// Whether the preview pane stands beside the pose editor.
inline constexpr BoolSetting kShowPreview{"EDITOR", "SHOW_PREVIEW", true};
// Whether the preview draws the centre of mass, its point on the floor and
// the feet's support polygon.
inline constexpr BoolSetting kShowBalance{"EDITOR", "SHOW_BALANCE", true};
// Whether writing a program, sending, playing or running a motion the robot
// may fall in asks first; "do not ask again" turns it off.
inline constexpr BoolSetting kAskBeforeFall{"EDITOR", "ASK_BEFORE_FALL", true};
// Where the main window stood and its size when it closed last:
// "x,y,width,height" (gui/window_geometry.h); empty before the first close.
inline constexpr TextSetting kWindowGeometry{"EDITOR", "WINDOW_GEOMETRY", "", 64};
// The motions opened or saved last, newest first.
inline constexpr std::array kRecentFiles = {
    TextSetting{"EDITOR", "RECENT_FILE1", "", 260}, TextSetting{"EDITOR", "RECENT_FILE2", "", 260},
    TextSetting{"EDITOR", "RECENT_FILE3", "", 260}, TextSetting{"EDITOR", "RECENT_FILE4", "", 260},
    TextSetting{"EDITOR", "RECENT_FILE5", "", 260}, TextSetting{"EDITOR", "RECENT_FILE6", "", 260},
    TextSetting{"EDITOR", "RECENT_FILE7", "", 260}, TextSetting{"EDITOR", "RECENT_FILE8", "", 260},
};

}  // namespace setting
}  // namespace kz
