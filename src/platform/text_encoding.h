#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kz {

// Text inside the system (labels, program text, settings values, paths) is
// Shift_JIS (code page 932) bytes; the screen, the file system and the
// settings file speak UTF-8. A text that has no counterpart in the other
// encoding gives nullopt.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// System text for a UTF-8 text the program itself holds (labels, filters);
// such texts are always expressible in CP932.
std::string SystemText(std::string_view utf8);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The longest prefix of the UTF-8 `text` of at most `maxBytes` bytes that
// does not end inside a character.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

// True when `byte` opens a two-byte CP932 character.
bool IsCp932LeadByte(unsigned char byte);

// The longest prefix of `cp932` of at most `maxBytes` bytes that does not end
// in the middle of a two-byte character.
std::string_view Cp932Prefix(std::string_view cp932, std::size_t maxBytes);

}  // namespace kz
