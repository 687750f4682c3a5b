/*
 * Tests how CheckLogServoValues treats servo values read from a log. Values within ±1500 pass
 * silently. Beyond that the user is asked once whether to correct them, and the answer holds for
 * later logs checked against the same document. Yes replaces every out-of-range value with the
 * document's standard value. No rejects each abnormal log, showing a skipped box from the second
 * one on.
 */
#include "commands/log_servo_check.h"

#include <gmock/gmock.h>

#include "fakes/editor_fixture.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LogServoCheckTest : public EditorFixture {
 protected:
  // All standard values are set to 7, so a corrected entry is easy to tell from a value read from
  // the log.
  void SetUp() override {
    Start();
    StandardValues standard{};
    standard.fill(7);
    document->standardValues = standard;
  }
  static constexpr const char* kName = "LOG";
  // Only the first and last servos get values, and every other entry is 0, which is within range.
  std::array<std::int16_t, kServoCount> Log(std::int16_t first, std::int16_t last) {
    std::array<std::int16_t, kServoCount> values{};
    values.front() = first;
    values.back() = last;
    return values;
  }
};

TEST_F(LogServoCheckTest, TheLimitsThemselvesAreAccepted) {
  auto values = Log(1500, -1500);
  EXPECT_TRUE(CheckLogServoValues(*document, editor, values, kName));
  EXPECT_THAT(ui.shown, IsEmpty());
}

TEST_F(LogServoCheckTest, YesCorrectsEveryAbnormalValueOfTheImport) {
  ui.answers = {Button::kYes};
  auto first = Log(1501, -1501);
  auto second = Log(-3000, 0);
  EXPECT_TRUE(CheckLogServoValues(*document, editor, first, kName));
  EXPECT_TRUE(CheckLogServoValues(*document, editor, second, kName));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgFixServoLogValue)) << "asked once";
  // The arguments are the log's name, the servo number as the message shows it, and the offending
  // value as text.
  EXPECT_EQ(ui.shown[0].args, (std::vector<std::string>{kName, "2", "1501"}));
  EXPECT_EQ(first.front(), 7);
  EXPECT_EQ(first.back(), 7);
  EXPECT_EQ(second.front(), 7);
}

TEST_F(LogServoCheckTest, NoRejectsEveryAbnormalLog) {
  ui.answers = {Button::kNo};
  auto first = Log(1501, 0);
  auto fine = Log(0, 0);
  auto second = Log(0, 2000);
  EXPECT_FALSE(CheckLogServoValues(*document, editor, first, kName));
  EXPECT_TRUE(CheckLogServoValues(*document, editor, fine, kName));
  EXPECT_FALSE(CheckLogServoValues(*document, editor, second, kName));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgFixServoLogValue, kMsgServoLogValueSkipped,
                                         kMsgServoLogValueSkipped));
  EXPECT_EQ(ui.shown[2].args, (std::vector<std::string>{kName, "21", "2000"}));
}

}  // namespace
}  // namespace kz::testing
