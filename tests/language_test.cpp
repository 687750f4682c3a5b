// The language of the texts: its choice from the settings and the locale,
// and every text of the string table and the dialog templates in English too.
#include "ui/language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "fakes/scoped_language.h"
#include "fakes/temp_folder.h"
#include "model/language_setting.h"
#include "ui/dialog_template.h"
#include "ui/messages.h"

namespace kz {
namespace {

constexpr auto kJa = Language::kJapanese;
constexpr auto kEn = Language::kEnglish;

TEST(Language, TheSettingDecidesElseTheFirstLocaleVariableSet) {
  struct Case {
    std::string_view setting;
    LocaleEnvironment environment;
    Language expected;
  };
  const Case cases[] = {
      {"ja", {}, kJa},
      {"en", {.language = "ja", .lang = "ja_JP.UTF-8"}, kEn},
      {"ja", {.lang = "en_US.UTF-8"}, kJa},
      {"", {}, kEn},  // no locale at all: English
      {"", {.lang = "C.UTF-8"}, kEn},
      {"", {.lang = "ja_JP.UTF-8"}, kJa},
      {"", {.lang = "ja"}, kJa},
      {"", {.lang = "jam_JM"}, kEn},  // not "ja_"
      {"", {.lcMessages = "ja_JP.eucJP", .lang = "en_GB.UTF-8"}, kJa},
      {"", {.lcAll = "en_US.UTF-8", .lcMessages = "ja_JP.UTF-8"}, kEn},
      {"", {.language = "en", .lcAll = "ja_JP.UTF-8"}, kEn},
      {"", {.language = "ja:en", .lang = "C"}, kJa},
      {"", {.language = "en_US:ja", .lang = "ja_JP.UTF-8"}, kEn},  // its first entry only
      {"fr", {.lang = "ja_JP.UTF-8"}, kJa},                        // unknown: the locale
      {"EN", {.lang = "ja_JP.UTF-8"}, kJa},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseLanguage(c.setting, c.environment), c.expected)
        << "setting '" << c.setting << "', LANGUAGE '" << c.environment.language << "', LC_ALL '"
        << c.environment.lcAll << "', LC_MESSAGES '" << c.environment.lcMessages << "', LANG '"
        << c.environment.lang << "'";
  }
}

TEST(Language, TheSettingsFileIsReadFromSectionGeneral) {
  testing::TempFolder folder;
  const std::string path = folder.Write("KZMotion.ini", "[GENERAL]\r\nLANGUAGE=en\r\n");
  EXPECT_EQ(SettingsLanguage(Settings(path)), kEn);
  folder.Write("KZMotion.ini", "[GENERAL]\r\nLANGUAGE=ja\r\n");
  EXPECT_EQ(SettingsLanguage(Settings(path)), kJa);
}

// English texts are printable ASCII (tabs and line breaks too): the system
// keeps text as CP932, through which ASCII passes unchanged, and a Japanese
// text left in the English place is caught.
bool IsPlainEnglish(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 0x20 && c < 0x7f) || c == '\n' || c == '\t';
  });
}

std::multiset<std::string> Placeholders(std::string_view text) {
  std::multiset<std::string> found;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
      found.insert(std::string(text.substr(i, 2)));
  return found;
}

TEST(Language, EveryMessageHasAnEnglishTextWithTheSameArguments) {
  for (const MessageEntry& entry : StringTable()) {
    EXPECT_TRUE(IsPlainEnglish(entry.text.en)) << "message " << entry.id;
    // Each argument the Japanese shows, the English shows too (once or more).
    const auto ja = Placeholders(entry.text.ja);
    const auto en = Placeholders(entry.text.en);
    EXPECT_EQ(std::set<std::string>(ja.begin(), ja.end()),
              std::set<std::string>(en.begin(), en.end()))
        << "message " << entry.id;
  }
}

TEST(Language, EveryTemplateCaptionAndControlTextHasAnEnglishOne) {
  for (const DialogTemplate& dialog : DialogTemplates()) {
    EXPECT_TRUE(IsPlainEnglish(dialog.caption.en)) << "dialog " << dialog.id;
    for (const ControlTemplate& control : dialog.controls) {
      if (std::string_view(control.text.ja).empty()) continue;
      EXPECT_TRUE(IsPlainEnglish(control.text.en))
          << "dialog " << dialog.id << ", control " << control.id << " " << control.text.ja;
      // A button or box would take an "&" for the mark of its access key.
      EXPECT_EQ(std::string_view(control.text.en).find('&') == std::string_view::npos,
                std::string_view(control.text.ja).find('&') == std::string_view::npos)
          << "dialog " << dialog.id << ", control " << control.id << " " << control.text.en;
    }
  }
}

TEST(Language, MessagesAndCaptionsFollowTheLanguageInUse) {
  const DialogTemplate* param = FindDialogTemplate(170);
  ASSERT_NE(param, nullptr);
  {
    testing::ScopedLanguage english(kEn);
    EXPECT_EQ(FormatMessage(kMsgBlockNameNotFound, {"Walk"}), "Block name [Walk] was not found.");
    EXPECT_STREQ(CaptionBefore(*param, 1080), "Host");
  }
  testing::ScopedLanguage japanese(kJa);
  EXPECT_EQ(FormatMessage(kMsgBlockNameNotFound, {"歩く"}),
            "ブロック名[歩く]が見つかりませんでした");
  EXPECT_STREQ(CaptionBefore(*param, 1080), "ホスト");
}

}  // namespace
}  // namespace kz
