#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "fakes/arrange_motion.h"
#include "fakes/scripted_ui.h"
#include "fakes/temp_folder.h"
#include "link/link_session.h"
#include "model/editor.h"
#include "model/motion_document.h"
#include "platform/text_encoding.h"

namespace kz::testing {

// Settings that turn off the question before a motion the robot may fall
// in, for tests of commands whose motions (numbered values, arms rolled in)
// stand on no robot: the question has tests of its own.
inline constexpr std::string_view kNoFallQuestion = "\n[EDITOR]\nASK_BEFORE_FALL=0\n";

// A main window with its document, started on a settings file of the test's
// choosing in a temporary folder.
class EditorFixture : public ::testing::Test {
 protected:
  std::string SettingsPath() const { return folder.Path("KZMotion.ini"); }
  void WriteSettings(std::string_view ini) { folder.Write("KZMotion.ini", ini); }

  // Creates the document and initialises the editor, as the window does.
  void Start() {
    document = std::make_unique<MotionDocument>(SettingsPath());
    InitEditor(*document, editor);
  }

  // `count` poses labelled ポーズ1.., servo k of pose i holding 100 * i + k,
  // the first one shown, nothing modified, no undo step.
  void StartWithPoses(int count) {
    Start();
    {
      ArrangeMotion arrange(*document);
      for (int i = 0; i < count; ++i) {
        Pose pose = NewPose(*document);
        for (int k = 0; k < kServoCount; ++k)
          pose.servo[k] = static_cast<std::int16_t>(100 * i + k);
        pose.label = SystemText("ポーズ" + std::to_string(i + 1));
        arrange.motion().poses.push_back(pose);
      }
      arrange.shown() = 0;
    }
    document->session.ResetHistory();
    RebuildPoseTabs(*document, ui);
    ShowPose(*document, ui);
    EnableEditing(*document, ui, true);
  }

  // Labels of the tab row.
  std::vector<std::string> Tabs() const { return ui.TabTexts(1047); }

  std::string LabelOf(int pose) const {
    return Cp932ToUtf8(document->session.motion().poses[static_cast<std::size_t>(pose)].label)
        .value_or("?");
  }

  TempFolder folder;
  ScriptedUi ui;
  EditorUi editor = ui.ui();
  std::unique_ptr<MotionDocument> document;
  LinkSession link;
};

}  // namespace kz::testing
