#include "figure/kinematics.h"

#include <algorithm>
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
    StandOnGround();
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
  void Joint(FigureJoint joint, const Vec3& at) { pose_.joints[static_cast<std::size_t>(joint)] = at; }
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

  // The robot stands: the lowest corner of its feet touches the ground.
  void StandOnGround() {
    double lowest = std::numeric_limits<double>::max();
    for (const FigurePart foot : {FigurePart::kRightFoot, FigurePart::kLeftFoot}) {
      const FigureSolid& solid = pose_.solid(foot);
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 offset{(corner & 1 ? 0.5 : -0.5) * solid.size.x,
                          (corner & 2 ? 0.5 : -0.5) * solid.size.y,
                          (corner & 4 ? 0.5 : -0.5) * solid.size.z};
        lowest = std::min(lowest, (solid.centre + solid.rotation * offset).y);
      }
    }
    const Vec3 lift{0, -lowest, 0};
    for (FigureSolid& solid : pose_.solids) solid.centre = solid.centre + lift;
    for (Vec3& joint : pose_.joints) joint = joint + lift;
  }

  const FigureData& data_;
  const ServoAngles& angles_;
  FigurePose pose_;
};

}  // namespace

FigurePose PoseFigure(const FigureData& data, const ServoAngles& angles) {
  return Poser(data, angles).Pose();
}

double StandingHeight(const FigureData& data) {
  const FigurePose standing = PoseFigure(data, ServoAngles{});
  const FigureSolid& head = standing.solid(FigurePart::kHead);
  return head.centre.y + head.size.y / 2;
}

}  // namespace kz
