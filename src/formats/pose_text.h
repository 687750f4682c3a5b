#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/pose.h"

namespace kz {

// One pose as a line of text, for the clipboard: copied in one editor and
// pasted in the same or another one. The label is left out (a pasted pose is
// named after its place, as an added one is). The line starts with a tag and
// a version, then every other field of the pose in record order, in decimal:
//   KZMOTION-POSE 1 travel hold leftEye rightEye mouth flags startTime
//   reserved0..reserved4 servo0..servo19
std::string EncodePoseText(const Pose& pose);

// The pose of such a line (surrounding blanks and a line end allowed);
// nullopt for any other text, or a value that does not fit its field.
std::optional<Pose> DecodePoseText(std::string_view text);

}  // namespace kz
