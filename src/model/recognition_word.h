#pragma once

#include <cstdint>
#include <string>

namespace kz {

// One entry of the voice-recognition word list. Apart from the editing
// session so that the word-list reader needs nothing but this.
struct RecognitionWord {
  std::string text;  // CP932
  std::int16_t number = 0;
};

}  // namespace kz
