/*
 * Checks three parts of the UI layer: how number-field text becomes an int, which control ids
 * count as edits that change the motion, and how message texts are found by id and filled with
 * arguments.
 */
#include "ui/controls.h"

#include <gtest/gtest.h>

#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz {
namespace {

// Only an optional sign, digits and surrounding spaces parse; a separator, a lone sign, a doubled
// sign or a value beyond int range gives 0, while 2147483647 still parses, so 0 means both zero
// and refused.
TEST(Controls, NumberFieldsReadSignedDecimalsAndElseZero) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"1500", 1500}, {"-1500", -1500}, {"+7", 7},
      {" 42 ", 42},   {"", 0},          {"12a", 0},
      {"abc", 0},     {"1,500", 0},     {"99999999999", 0},
      {"-", 0},       {"+-3", 0},       {"2147483647", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFieldNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(Controls, ChangeTrackedIds) {
  for (int k = 0; k < ctl::kServoCount; ++k) EXPECT_TRUE(ctl::IsChangeTracked(ctl::ServoField(k)));
  for (int id : {ctl::kTravelTime, ctl::kHoldTime, ctl::kLoopCount, ctl::kBackAndForth})
    EXPECT_TRUE(ctl::IsChangeTracked(id)) << id;
  // Spin buttons, the start time, the mouth and the raw id 1002 are not tracked as edits.
  for (int id : {ctl::kStartTime, ctl::ServoSpin(0), ctl::kTravelTimeSpin, ctl::kMouth, 1002})
    EXPECT_FALSE(ctl::IsChangeTracked(id)) << id;
}

TEST(Messages, TextsByIdWithArguments) {
  EXPECT_EQ(MessageText(136), "これ以上ポーズは挿入できません");
  EXPECT_EQ(MessageText(116),
            "値が変更されています。\n編集ファイルに書出しますか？\nいいえを答えると変更した値が破棄"
            "されます。");
  // Arguments fill the text's places in order; 203 takes the field name, then the range's lower
  // and upper ends.
  EXPECT_EQ(FormatMessage(166, {"timeout"}), "FlashAirとの通信に失敗しました[timeout]");
  EXPECT_EQ(FormatMessage(203, {"待ち時間", "0", "3000"}),
            "[待ち時間]の値が正しくありません。\n0から3000までの整数を入力してください。");
  EXPECT_EQ(MessageText(101), "バージョン情報 KZMotion(&A)...");
  // An id with no text gives an empty string, not an error.
  EXPECT_EQ(MessageText(999), "");
}

}  // namespace
}  // namespace kz
