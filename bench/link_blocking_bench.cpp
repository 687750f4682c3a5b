// kzlinkbench: the longest time the editor window's event loop is blocked
// while a motion of 60 poses plays over Wi-Fi to a card that answers each
// request after 200 ms (kzcard on loopback, each answer held back). A
// timer asks the event loop every 5 ms; the longest gap between its ticks,
// less those 5 ms, is the time the window could not answer. Not a test: it
// prints figures.
//   kzlinkbench [ANSWER_DELAY_MS]   (offscreen unless a display is set)
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "app/kzmotion_dlg.h"
#include "bench/bench_pose.h"
#include "commands/edit_data_commands.h"
#include "gui/editor_window.h"
#include "gui/qt_dialogs.h"
#include "kzcard/card_server.h"
#include "model/motion_document.h"
#include "platform/file_io.h"
#include "platform/private_folder.h"
#include "platform/temporary_folder.h"
#include "ui/control_ids.h"
#include "ui/prompts.h"

namespace {

constexpr int kPoses = 60;
constexpr int kTickMs = 5;

// Nothing should be asked: a message would be a failure of the run.
class CountingPrompts : public kz::Prompts {
 public:
  using Prompts::ShowMessage;
  kz::Button ShowMessage(int messageId, kz::BoxKind, const std::vector<std::string>&,
                         const std::string&) override {
    std::fprintf(stderr, "kzlinkbench: message %d\n", messageId);
    ++shown;
    return kz::Button::kYes;
  }
  int shown = 0;
};

void Click(kz::EditorWindow& window, int id) {
  if (auto* button = qobject_cast<QAbstractButton*>(window.Widget(id))) button->click();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int delayMs = argc > 1 ? std::max(0, std::stoi(argv[1])) : 200;

  const kz::PrivateFolder folder(kz::TemporaryFolder());
  if (!folder.IsMade()) return 1;
  std::filesystem::create_directories(folder.path() + "card/ADDON");
  std::atomic<int> requests{0};
  kz::card::CardServer card(folder.path() + "card", [&](const kz::card::CardRequest&) {
    ++requests;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  });
  const int port = card.Start();
  if (port == 0) return 1;

  // The motion: poses a tenth of a second apart, so that the card's answers
  // set the pace.
  const std::string ini = folder.path() + "KZMotion.ini";
  kz::WriteFileAtomically(
      ini, "[REMOTE]\nFLASH_AIR=1\nFLASH_AIR_HOST=127.0.0.1:" + std::to_string(port) + "\n");
  const std::string motionPath = folder.path() + "bench.KZI";
  CountingPrompts prompts;
  {
    kz::MotionDocument document(ini);
    kz::Motion motion;
    for (int i = 0; i < kPoses; ++i) {
      kz::Pose pose = BenchPose(i);
      pose.travelTime = 3;
      pose.holdTime = 3;
      motion.poses.push_back(pose);
    }
    document.session.PutMotion(std::move(motion), 0, std::string(), kz::FileMark::kUnsaved);
    if (kz::SaveEditDataTo(document, prompts, motionPath) != kz::SaveResult::kSaved) return 1;
  }

  kz::QtDialogs dialogs;
  kz::CKZMotionDlg logic(ini, prompts, dialogs);
  logic.OpenOnStart(motionPath);
  kz::EditorWindow window(logic, dialogs);
  window.Initialise();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;

  const auto idle = [&] { return logic.LinkUnderway().empty(); };
  Click(window, kz::ctl::kRemoteConnection);
  if (!QTest::qWaitFor(idle, 30000) || !window.IsChecked(kz::ctl::kRemoteConnection)) {
    std::fputs("kzlinkbench: the remote link did not open\n", stderr);
    return 1;
  }

  QElapsedTimer clock;
  qint64 lastTick = 0;
  qint64 longestGap = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
  });
  const int before = requests.load();
  clock.start();
  ticker.start(kTickMs);
  Click(window, kz::ctl::kReplay);
  const bool ended =
      QTest::qWaitFor([&] { return !window.IsChecked(kz::ctl::kReplay) && idle(); }, 600000);
  ticker.stop();
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

  const double blockedMs = std::max(0.0, static_cast<double>(longestGap) / 1e6 - kTickMs);
  std::printf("kzlinkbench: %d poses played over Wi-Fi, each request answered after %d ms\n",
              kPoses, delayMs);
  std::printf("  requests to the card  %d\n", requests.load() - before);
  std::printf("  playback took         %.1f s\n", seconds);
  std::printf("  longest blocked time  %.1f ms (the event loop's longest gap less %d ms)\n",
              blockedMs, kTickMs);
  if (!ended || prompts.shown > 0) {
    std::fputs("kzlinkbench: the playback did not end as it should\n", stderr);
    return 1;
  }
  return 0;
}
