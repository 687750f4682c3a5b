#pragma once

#include "ui/language.h"

namespace kz::testing {

// Shows the texts in `language` for one test and puts the language back
// afterwards.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(Language language) : saved_(CurrentLanguage()) { SetLanguage(language); }
  ~ScopedLanguage() { SetLanguage(saved_); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  Language saved_;
};

}  // namespace kz::testing
