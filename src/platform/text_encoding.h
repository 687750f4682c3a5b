#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kz {

// Paths and settings values are UTF-8 inside the system, as the file system
// and the settings file have them. Shift_JIS (code page 932) is kept in what
// the robot or its original formats read (program text, block names, pose
// labels, sound names, .KZI records, setup files), in file dialog requests
// and in the pose clipboard ("system text"). The texts of the window's
// controls and messages are UTF-8. A text that has no counterpart in the
// other encoding gives nullopt.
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

// A CP932 text of the robot's formats (a label, block or sound name) to be
// shown: UTF-8, with U+FFFD in place of bytes that are no CP932.
std::string ShownFromCp932(std::string_view cp932);

// A UTF-8 text the user typed for a name the robot reads, as CP932: each
// character CP932 lacks becomes '?', the rest stays as it is.
std::string ShownAsSystemText(std::string_view utf8);

// True when `byte` opens a two-byte CP932 character.
bool IsCp932LeadByte(unsigned char byte);

// The longest prefix of `cp932` of at most `maxBytes` bytes that does not end
// in the middle of a two-byte character.
std::string_view Cp932Prefix(std::string_view cp932, std::size_t maxBytes);

}  // namespace kz
