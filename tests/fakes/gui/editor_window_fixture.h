#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/kzmotion_dlg.h"
#include "fakes/scripted_ui.h"
#include "fakes/temp_folder.h"
#include "gui/editor_window.h"
#include "ui/control_ids.h"

namespace kz::testing {

// The editor window on a settings file of its own and the sample setup,
// its prompts and dialogs scripted.
class EditorWindowGuiTest : public ::testing::Test {
 protected:
  void Start(const std::string& ini = "") {
    folder.Write("KZMotion.ini", ini);
    window.reset();  // a window of a previous start goes before its logic
    logic = std::make_unique<CKZMotionDlg>(folder.Path("KZMotion.ini"), ui, ui);
    logic->document()->setupOverride = KZ_SOURCE_DIR "/samples/STARTUP.XML";
    window = std::make_unique<EditorWindow>(*logic, ui);
    window->Initialise();
    window->show();
  }

  // Starts and adds the origin pose, then `added` more poses.
  void StartWithPoses(int added) {
    Start();
    ui.answers.push_back(Button::kYes);
    Click(ctl::kOriginPose);
    for (int i = 0; i < added; ++i) Click(ctl::kAddPose);
    ui.shown.clear();
  }

  template <typename Widget>
  Widget& Get(int id) {
    auto* widget = dynamic_cast<Widget*>(window->Widget(id));
    if (!widget) throw std::runtime_error("no such control " + std::to_string(id));
    return *widget;
  }
  void Click(int id) { QTest::mouseClick(window->Widget(id), Qt::LeftButton); }
  QLineEdit& Field(int id) { return Get<QLineEdit>(id); }
  // Runs the window's events until the robot link has nothing under way and
  // its outcome has been followed (at most 30 s): its requests run on a
  // worker, their outcome comes back through the event loop.
  void SettleLink() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return logic->LinkUnderway().empty(); }, 30000))
        << "the link is still busy with " << logic->LinkUnderway();
    QCoreApplication::processEvents();
  }
  MotionDocument* document() { return logic->document(); }

  TempFolder folder;
  ScriptedUi ui;
  std::unique_ptr<CKZMotionDlg> logic;
  std::unique_ptr<EditorWindow> window;
};

}  // namespace kz::testing
