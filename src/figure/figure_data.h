#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "figure/geometry.h"
#include "model/pose.h"

namespace kz {

// The figure's measurements: its solids' sizes, where its joints sit, and
// the axis each servo turns about. Kept in a text file of its own so that a
// user can fit the figure to their robot.
struct FigureData {
  // Solids, width (x), height (y), depth (z) in millimetres.
  Vec3 pelvis, torso, head, thigh, shin, foot, upperArm, forearm;
  // Joint offsets: hip and shoulder are the robot's left one; the right one
  // mirrors it.
  Vec3 hip, waist, neck, shoulder, knee, ankle, elbow, sole, hand;
  // Servo k turns a positive angle right-handed about axes[k] (a unit vector).
  std::array<Vec3, kServoCount> axes{};
};

// Reads the figure file's text; nullopt, with the line number in `badLine`,
// when a line is not understood or an entry is missing.
std::optional<FigureData> ParseFigureData(std::string_view text, int* badLine = nullptr);

// The figure the program carries, from res/kazo_figure.txt.
const FigureData& StandardFigure();

// The text of that file, for writing a copy a user can change.
std::string_view StandardFigureText();

}  // namespace kz
