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

  // Each solid's mass in grams; a right and a left one weigh alike.
  struct Masses {
    double pelvis = 0, torso = 0, head = 0, thigh = 0, shin = 0, foot = 0, upperArm = 0,
           forearm = 0;
  } masses;
  // Servo k's mechanical range, in degrees from its standard value.
  struct Range {
    double min = 0, max = 0;
  };
  std::array<Range, kServoCount> limits{};
  // Servo k's rated speed in degrees per second.
  std::array<double, kServoCount> speeds{};
};

// Reads the figure file's text; nullopt, with the line number in `badLine`,
// when a line is not understood or an entry is missing. A copy made before
// the figure had masses, limits and speeds takes those it lacks from the
// standard figure.
std::optional<FigureData> ParseFigureData(std::string_view text, int* badLine = nullptr);

// The figure the program carries, from res/kazo_figure.txt.
const FigureData& StandardFigure();

// The text of that file, for writing a copy a user can change.
std::string_view StandardFigureText();

}  // namespace kz
