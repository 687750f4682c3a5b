#pragma once

#include "ui/language.h"

namespace kz {

// A text the user reads, in Japanese and in English (UTF-8). Every such text
// is written as one of these where it is defined, so that a new text comes
// with both languages; one that reads the same in both (a number, "OK",
// "FlashAir") is given once.
struct LocalText {
  constexpr LocalText(const char* same) : ja(same), en(same) {}
  constexpr LocalText(const char* japanese, const char* english) : ja(japanese), en(english) {}

  const char* ja;
  const char* en;
};

// The text in the language in use.
inline const char* Localized(const LocalText& text) {
  return CurrentLanguage() == Language::kEnglish ? text.en : text.ja;
}

}  // namespace kz
