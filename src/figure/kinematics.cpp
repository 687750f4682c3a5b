#include "figure/kinematics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kz {
namespace {

// Servo indices (servo ID - 2) of each limb's joints, outward.
struct LegServos {
  int hipRoll, hipPitch, knee, anklePitch, ankleRoll;
};
constexpr LegServos kRightLeg{0, 1, 2, 3, 4};
constexpr LegServos kLeftLeg{5, 6, 7, 8, 9};
constexpr int kWaistServo = 10;
constexpr int kNeckYaw = 11, kHeadRoll = 12, kHeadPitch = 13;
struct ArmServos {
  int shoulderPitch, shoulderRoll, elbow;
};
constexpr ArmServos kRightArm{14, 15, 16};
constexpr ArmServos kLeftArm{17, 18, 19};

class Poser {
 public:
  Poser(const FigureData& data, const ServoAngles& angles) : data_(data), angles_(angles) {}

  // The figure hanging from its pelvis, which sits at the origin upright.
  FigurePose Pose() {
    Place(FigurePart::kPelvis, Mat3{}, Vec3{}, data_.pelvis);
    Leg(kRightLeg, -1, FigurePart::kRightThigh, FigureJoint::kRightHip);
    Leg(kLeftLeg, 1, FigurePart::kLeftThigh, FigureJoint::kLeftHip);

    const Vec3 waist = data_.waist;
    const Mat3 upper = Turn(kWaistServo);
    Joint(FigureJoint::kWaist, waist);
    Place(FigurePart::kTorso, upper, waist + upper * Vec3{0, data_.torso.y / 2, 0}, data_.torso);
    const Vec3 neck = waist + upper * data_.neck;
    const Mat3 head = upper * Turn(kNeckYaw) * Turn(kHeadRoll) * Turn(kHeadPitch);
    Joint(FigureJoint::kNeck, neck);
    Place(FigurePart::kHead, head, neck + head * Vec3{0, data_.head.y / 2, 0}, data_.head);
    Arm(kRightArm, -1, upper, FigurePart::kRightUpperArm, FigureJoint::kRightShoulder);
    Arm(kLeftArm, 1, upper, FigurePart::kLeftUpperArm, FigureJoint::kLeftShoulder);
    return pose_;
  }

 private:
  Mat3 Turn(int servo) const {
    const auto k = static_cast<std::size_t>(servo);
    return Mat3::Rotation(data_.axes[k], Radians(angles_[k] / 10.0));
  }
  static Vec3 Side(const Vec3& left, double side) { return {left.x * side, left.y, left.z}; }
  void Place(FigurePart part, const Mat3& rotation, const Vec3& centre, const Vec3& size) {
    pose_.solids[static_cast<std::size_t>(part)] = {rotation, centre, size};
  }
  void Place(std::size_t part, const Mat3& rotation, const Vec3& centre, const Vec3& size) {
    pose_.solids[part] = {rotation, centre, size};
  }
  void Joint(FigureJoint joint, const Vec3& at) {
    pose_.joints[static_cast<std::size_t>(joint)] = at;
  }
  void Joint(std::size_t joint, const Vec3& at) { pose_.joints[joint] = at; }

  // Thigh, shin and foot follow each other in FigurePart, as hip, knee and
  // ankle do in FigureJoint.
  void Leg(const LegServos& servos, double side, FigurePart thigh, FigureJoint hip) {
    const auto part = static_cast<std::size_t>(thigh);
    const auto joint = static_cast<std::size_t>(hip);
    const Vec3 hipAt = Side(data_.hip, side);
    const Mat3 upper = Turn(servos.hipRoll) * Turn(servos.hipPitch);
    const Vec3 kneeAt = hipAt + upper * data_.knee;
    const Mat3 lower = upper * Turn(servos.knee);
    const Vec3 ankleAt = kneeAt + lower * data_.ankle;
    const Mat3 foot = lower * Turn(servos.anklePitch) * Turn(servos.ankleRoll);
    Joint(joint, hipAt);
    Joint(joint + 1, kneeAt);
    Joint(joint + 2, ankleAt);
    Place(part, upper, (hipAt + kneeAt) * 0.5, data_.thigh);
    Place(part + 1, lower, (kneeAt + ankleAt) * 0.5, data_.shin);
    Place(part + 2, foot, ankleAt + foot * data_.sole, data_.foot);
  }

  void Arm(const ArmServos& servos, double side, const Mat3& body, FigurePart upperArm,
           FigureJoint shoulder) {
    const auto part = static_cast<std::size_t>(upperArm);
    const auto joint = static_cast<std::size_t>(shoulder);
    const Vec3 shoulderAt = data_.waist + body * Side(data_.shoulder, side);
    const Mat3 upper = body * Turn(servos.shoulderPitch) * Turn(servos.shoulderRoll);
    const Vec3 elbowAt = shoulderAt + upper * data_.elbow;
    const Mat3 lower = upper * Turn(servos.elbow);
    const Vec3 handAt = elbowAt + lower * data_.hand;
    Joint(joint, shoulderAt);
    Joint(joint + 1, elbowAt);
    Joint(joint + 2, handAt);
    Place(part, upper, (shoulderAt + elbowAt) * 0.5, data_.upperArm);
    Place(part + 1, lower, (elbowAt + handAt) * 0.5, data_.forearm);
  }

  const FigureData& data_;
  const ServoAngles& angles_;
  FigurePose pose_;
};

// Two feet whose soles face the floor within this (the cosine of their tilt)
// are as level as each other.
constexpr double kAsLevel = 1e-9;

FigurePart FootPart(bool left) { return left ? FigurePart::kLeftFoot : FigurePart::kRightFoot; }

// The corner of `solid` at offsets (±x, ±y, ±z) / 2 of its size.
Vec3 Corner(const FigureSolid& solid, int corner) {
  const Vec3 offset{(corner & 1 ? 0.5 : -0.5) * solid.size.x,
                    (corner & 2 ? 0.5 : -0.5) * solid.size.y,
                    (corner & 4 ? 0.5 : -0.5) * solid.size.z};
  return solid.centre + solid.rotation * offset;
}

double Lowest(const FigureSolid& solid) {
  double lowest = std::numeric_limits<double>::max();
  for (int corner = 0; corner < 8; ++corner) lowest = std::min(lowest, Corner(solid, corner).y);
  return lowest;
}

Mat3 Transposed(const Mat3& r) {
  return Mat3{{r.m[0], r.m[3], r.m[6], r.m[1], r.m[4], r.m[7], r.m[2], r.m[5], r.m[8]}};
}

// The heading of a solid's forward (z) axis about the vertical, in radians.
double Heading(const Mat3& rotation) {
  const Vec3 forward = rotation * Vec3{0, 0, 1};
  return std::atan2(forward.x, forward.z);
}

void Move(FigurePose& pose, const Mat3& turn, const Vec3& shift) {
  for (FigureSolid& solid : pose.solids) {
    solid.rotation = turn * solid.rotation;
    solid.centre = turn * solid.centre + shift;
  }
  for (Vec3& joint : pose.joints) joint = turn * joint + shift;
}

// The turn that sets a foot of rotation `foot` flat, heading `heading`.
Mat3 Flattening(const Mat3& foot, double heading) {
  return Mat3::Rotation({0, 1, 0}, heading) * Transposed(foot);
}

}  // namespace

std::string_view FigurePartName(FigurePart part) {
  static constexpr std::string_view kNames[kFigurePartCount] = {
      "pelvis",        "torso",          "head",        "right_thigh", "right_shin",
      "right_foot",    "left_thigh",     "left_shin",   "left_foot",   "right_upper_arm",
      "right_forearm", "left_upper_arm", "left_forearm"};
  return kNames[static_cast<std::size_t>(part)];
}

FigurePose FigurePlacement::Next(const ServoAngles& angles) {
  const FigurePose hanging = Poser(data_, angles).Pose();
  // The figure standing on `footing`, and how far its other foot reaches
  // below the floor (0 when it does not).
  struct Standing {
    FigurePose pose;
    double sinking = 0;
  };
  const auto standOn = [&](const Footing& footing) {
    Standing standing{hanging, 0};
    const bool left = footing.foot == Foot::kLeft;
    const FigureSolid& foot = hanging.solid(FootPart(left));
    const Mat3 turn = Flattening(foot.rotation, footing.heading);
    const Vec3 centre = turn * foot.centre;
    Move(standing.pose, turn,
         Vec3{footing.x - centre.x, foot.size.y / 2 - centre.y, footing.z - centre.z});
    standing.sinking = std::max(0.0, -Lowest(standing.pose.solid(FootPart(!left))));
    return standing;
  };
  // Where `foot` rests as it stands in `pose`.
  const auto footingOf = [](const FigurePose& pose, Foot foot) {
    const FigureSolid& solid = pose.solid(FootPart(foot == Foot::kLeft));
    return Footing{foot, solid.centre.x, solid.centre.z, Heading(solid.rotation)};
  };

  if (!footing_) {
    // Put down afresh, the pelvis above the origin, on the foot that keeps
    // the body most upright (the lower one when both are as level): a
    // single pose is shown as the robot stands when set down in it.
    const auto fresh = [&](Foot which) {
      const FigureSolid& foot = hanging.solid(FootPart(which == Foot::kLeft));
      const Vec3 centre = Flattening(foot.rotation, Heading(foot.rotation)) * foot.centre;
      return Footing{which, centre.x, centre.z, Heading(foot.rotation)};
    };
    const auto level = [&](FigurePart foot) {
      return (hanging.solid(foot).rotation * Vec3{0, 1, 0}).y;
    };
    const double rightLevel = level(FigurePart::kRightFoot),
                 leftLevel = level(FigurePart::kLeftFoot);
    const bool onTheLeft =
        std::abs(leftLevel - rightLevel) > kAsLevel
            ? leftLevel > rightLevel
            : Lowest(hanging.solid(FigurePart::kLeftFoot)) <
                  Lowest(hanging.solid(FigurePart::kRightFoot)) - kFootTouchingMm;
    footing_ = fresh(onTheLeft ? Foot::kLeft : Foot::kRight);
    return standOn(*footing_).pose;
  }
  Standing stay = standOn(*footing_);
  if (stay.sinking <= kFootTouchingMm) return std::move(stay.pose);
  // The other foot below the floor is the lower one: the figure pivots onto
  // it where it is, unless the standing foot would then sink deeper still.
  const Footing other =
      footingOf(stay.pose, footing_->foot == Foot::kRight ? Foot::kLeft : Foot::kRight);
  Standing pivoted = standOn(other);
  if (pivoted.sinking >= stay.sinking) return std::move(stay.pose);
  footing_ = other;
  return std::move(pivoted.pose);
}

FigurePose PlacedAt(const FigureData& data, const ServoTimeline& timeline, std::int64_t moment) {
  FigurePlacement placement(data);
  FigurePose pose = placement.Next(timeline.AnglesAt(0));
  for (std::int64_t at = 1; at <= moment; ++at) pose = placement.Next(timeline.AnglesAt(at));
  return pose;
}

FigurePose PoseFigure(const FigureData& data, const ServoAngles& angles) {
  return FigurePlacement(data).Next(angles);
}

double StandingHeight(const FigureData& data) {
  const FigurePose standing = PoseFigure(data, ServoAngles{});
  const FigureSolid& head = standing.solid(FigurePart::kHead);
  return head.centre.y + head.size.y / 2;
}

}  // namespace kz
