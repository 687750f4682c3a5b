// The preview's figure: forward kinematics from the servos, its file of
// measurements, and the pictures drawn of it without a display.
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "figure/figure_data.h"
#include "figure/figure_mesh.h"
#include "figure/figure_picture.h"
#include "figure/kinematics.h"
#include "model/mirror.h"

namespace kz::testing {
namespace {

constexpr double kTolerance = 1e-9;

void ExpectNear(const Vec3& a, const Vec3& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, kTolerance) << what;
  EXPECT_NEAR(a.y, b.y, kTolerance) << what;
  EXPECT_NEAR(a.z, b.z, kTolerance) << what;
}

Vec3 Mirrored(const Vec3& v) { return {-v.x, v.y, v.z}; }

// Each joint and the joint it mirrors to, right and left.
constexpr std::pair<FigureJoint, FigureJoint> kJointPairs[] = {
    {FigureJoint::kRightHip, FigureJoint::kLeftHip},
    {FigureJoint::kRightKnee, FigureJoint::kLeftKnee},
    {FigureJoint::kRightAnkle, FigureJoint::kLeftAnkle},
    {FigureJoint::kWaist, FigureJoint::kWaist},
    {FigureJoint::kNeck, FigureJoint::kNeck},
    {FigureJoint::kRightShoulder, FigureJoint::kLeftShoulder},
    {FigureJoint::kRightElbow, FigureJoint::kLeftElbow},
    {FigureJoint::kRightHand, FigureJoint::kLeftHand},
};

// A pose that uses every servo but the head's nod, which has no mirror.
ServoAngles Asymmetric() {
  ServoAngles angles{};
  for (int k = 0; k < kServoCount; ++k) angles[static_cast<std::size_t>(k)] = 37.0 * (k % 7) - 95;
  angles[13] = 0;
  return angles;
}

// The editor's own mirror of all four groups, on servo values whose
// standard values are all zero: the angles the figure is given.
ServoAngles MirrorOf(const ServoAngles& angles) {
  ServoValues values{};
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<std::int16_t>(angles[k]);
  for (const MirrorGroup group :
       {MirrorGroup::kLegs, MirrorGroup::kArms, MirrorGroup::kHead, MirrorGroup::kWaist})
    MirrorServoValues(values, StandardValues{}, group);
  ServoAngles mirrored{};
  for (std::size_t k = 0; k < values.size(); ++k) mirrored[k] = values[k];
  return mirrored;
}

TEST(FigureKinematics, TheStandardPoseStandsSymmetricOnTheGround) {
  const FigurePose pose = PoseFigure(StandardFigure(), ServoAngles{});
  for (const auto& [right, left] : kJointPairs)
    ExpectNear(pose.joint(left), Mirrored(pose.joint(right)), "joint " + std::to_string(int(left)));
  const FigureSolid& foot = pose.solid(FigurePart::kLeftFoot);
  EXPECT_NEAR(foot.centre.y - foot.size.y / 2, 0, kTolerance) << "the soles on the ground";
  EXPECT_GT(pose.joint(FigureJoint::kNeck).y, pose.joint(FigureJoint::kWaist).y);
  EXPECT_GT(pose.joint(FigureJoint::kLeftHip).x, 0) << "the robot's left is +x";
  EXPECT_NEAR(StandingHeight(StandardFigure()),
              pose.solid(FigurePart::kHead).centre.y + pose.solid(FigurePart::kHead).size.y / 2,
              kTolerance);
}

TEST(FigureKinematics, TheEditorsMirrorOfAPoseGivesTheMirrorImageOfItsFigure) {
  const ServoAngles angles = Asymmetric();
  const FigurePose pose = PoseFigure(StandardFigure(), angles);
  const FigurePose mirror = PoseFigure(StandardFigure(), MirrorOf(angles));
  for (const auto& [right, left] : kJointPairs) {
    ExpectNear(mirror.joint(left), Mirrored(pose.joint(right)),
               "left " + std::to_string(int(left)));
    ExpectNear(mirror.joint(right), Mirrored(pose.joint(left)),
               "right " + std::to_string(int(right)));
  }
}

TEST(FigureKinematics, EachServoTurnsItsJointTheWayItsSpinCaptionSays) {
  const FigureData& data = StandardFigure();
  const auto turned = [&](int id, double degrees) {
    ServoAngles angles{};
    angles[static_cast<std::size_t>(id - 2)] = degrees * 10;
    return PoseFigure(data, angles);
  };
  const FigurePose straight = PoseFigure(data, ServoAngles{});
  const auto legLength = [](const FigurePose& pose) {
    return (pose.joint(FigureJoint::kRightAnkle) - pose.joint(FigureJoint::kRightHip)).Length();
  };
  // ID4 up folds the right knee: the leg gets shorter, the knee goes forward.
  const FigurePose bent = turned(4, 60);
  EXPECT_LT(legLength(bent), legLength(straight) - 10);
  EXPECT_NEAR(bent.joint(FigureJoint::kRightKnee).z, bent.joint(FigureJoint::kRightHip).z,
              kTolerance)
      << "the thigh stays; the shin folds back";
  EXPECT_LT(bent.joint(FigureJoint::kRightAnkle).z, bent.joint(FigureJoint::kRightKnee).z);
  // ID3 up takes the right leg back, ID8 up takes the left one forward.
  EXPECT_LT(turned(3, 30).joint(FigureJoint::kRightKnee).z, -10);
  EXPECT_GT(turned(8, 30).joint(FigureJoint::kLeftKnee).z, 10);
  // ID2 up opens the right leg (to the robot's right), ID7 up closes the left.
  EXPECT_LT(turned(2, 20).joint(FigureJoint::kRightAnkle).x,
            straight.joint(FigureJoint::kRightAnkle).x - 10);
  EXPECT_LT(turned(7, 20).joint(FigureJoint::kLeftAnkle).x,
            straight.joint(FigureJoint::kLeftAnkle).x - 10);
  // ID16 up takes the right arm forward; ID18 up bends the right elbow forward.
  EXPECT_GT(turned(16, 45).joint(FigureJoint::kRightHand).z, 20);
  EXPECT_GT(turned(18, 45).joint(FigureJoint::kRightHand).z, 20);
  // ID12 up turns the upper body right: the left shoulder comes forward.
  EXPECT_GT(turned(12, 30).joint(FigureJoint::kLeftShoulder).z, 10);
}

// The four bottom corners of a foot.
std::vector<Vec3> Sole(const FigurePose& pose, FigurePart foot) {
  const FigureSolid& solid = pose.solid(foot);
  std::vector<Vec3> corners;
  for (const double x : {-0.5, 0.5})
    for (const double z : {-0.5, 0.5})
      corners.push_back(solid.centre + solid.rotation * Vec3{x * solid.size.x, -0.5 * solid.size.y,
                                                             z * solid.size.z});
  return corners;
}

// A squat of `degrees` at the hips and ankles, twice that at the knees: the
// thighs forward, the shins back, the feet as they were.
ServoAngles Squat(double degrees) {
  ServoAngles angles{};
  const double t = degrees * 10;
  angles[1] = -t, angles[2] = 2 * t, angles[3] = t;   // right hip, knee, ankle pitch
  angles[6] = t, angles[7] = -2 * t, angles[8] = -t;  // the left ones, mirrored
  return angles;
}

TEST(FigurePlacement, ASquatKeepsBothSolesFlatWhereTheyStood) {
  const FigureData& data = StandardFigure();
  const FigurePose standing = PoseFigure(data, ServoAngles{});
  FigurePlacement placement(data);
  for (int moment = 0; moment <= 60; ++moment) {
    const FigurePose pose = placement.Next(Squat(moment * 50.0 / 60));
    for (const FigurePart foot : {FigurePart::kRightFoot, FigurePart::kLeftFoot}) {
      const std::vector<Vec3> sole = Sole(pose, foot), stood = Sole(standing, foot);
      for (std::size_t corner = 0; corner < sole.size(); ++corner)
        ExpectNear(sole[corner], stood[corner], "moment " + std::to_string(moment));
    }
  }
  const FigurePose deep = PoseFigure(data, Squat(50));
  EXPECT_LT(deep.joint(FigureJoint::kRightHip).y, standing.joint(FigureJoint::kRightHip).y - 30)
      << "the body goes down, not the feet up";
}

TEST(FigurePlacement, TheStandingFootStaysPutAndTheFigurePivotsOntoTheOtherWhenItComesDown) {
  const FigureData& data = StandardFigure();
  const FigurePose standing = PoseFigure(data, ServoAngles{});
  // The left leg lifts, the right one bears the weight and stays.
  ServoAngles lifted{};
  lifted[6] = 300;   // left hip pitch forward
  lifted[7] = -600;  // left knee
  lifted[8] = -300;  // left ankle: the foot level
  FigurePlacement placement(data);
  placement.Next(ServoAngles{});
  const FigurePose onRight = placement.Next(lifted);
  for (std::size_t corner = 0; corner < 4; ++corner)
    ExpectNear(Sole(onRight, FigurePart::kRightFoot)[corner],
               Sole(standing, FigurePart::kRightFoot)[corner], "the right sole");
  EXPECT_GT(Sole(onRight, FigurePart::kLeftFoot)[0].y, 10) << "the left foot in the air";

  // The right knee bends more than the left: the left foot is now the
  // lower (by 12 mm), and the figure stands on it, flat, where it came down.
  ServoAngles crouched = lifted;
  crouched[1] = -400, crouched[2] = 800, crouched[3] = 400;
  const FigurePose onLeft = placement.Next(crouched);
  const std::vector<Vec3> leftSole = Sole(onLeft, FigurePart::kLeftFoot);
  for (const Vec3& corner : leftSole) EXPECT_NEAR(corner.y, 0, 1e-9);
  EXPECT_GT(Sole(onLeft, FigurePart::kRightFoot)[0].y, -1e-9) << "nothing below the floor";
  // And it stays there as the right leg moves on.
  crouched[1] = -450;
  const FigurePose still = placement.Next(crouched);
  for (std::size_t corner = 0; corner < leftSole.size(); ++corner)
    ExpectNear(Sole(still, FigurePart::kLeftFoot)[corner], leftSole[corner], "the left sole");
}

TEST(FigureData, ACopyWithoutMassesLimitsOrSpeedsTakesTheStandardOnes) {
  // A copy made before the figure had them: the standard text without them.
  std::string old;
  std::string_view standard = StandardFigureText();
  while (!standard.empty()) {
    const std::string_view line = standard.substr(0, standard.find('\n') + 1);
    standard.remove_prefix(line.size());
    if (!line.starts_with("mass ") && !line.starts_with("limit ") && !line.starts_with("speed "))
      old += line;
  }
  ASSERT_EQ(old.find("\nspeed "), std::string::npos);
  const auto figure = ParseFigureData(old + "\nmass head 200\nlimit 4 -10 100\n");
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->masses.head, 200);
  EXPECT_EQ(figure->masses.torso, StandardFigure().masses.torso);
  EXPECT_EQ(figure->limits[2].min, -10);
  EXPECT_EQ(figure->limits[2].max, 100);
  EXPECT_EQ(figure->limits[3].max, StandardFigure().limits[3].max);
  EXPECT_EQ(figure->speeds[5], StandardFigure().speeds[5]);
  // The standard figure itself: about 1.5 kg, servos of 60 degrees in 0.14 s.
  const FigureData::Masses& m = StandardFigure().masses;
  EXPECT_EQ(m.pelvis + m.torso + m.head + 2 * (m.thigh + m.shin + m.foot + m.upperArm + m.forearm),
            1500);
  EXPECT_NEAR(StandardFigure().speeds[0], 60 / 0.14, 0.5);
}

TEST(FigureData, TheFileReadsBackAndABrokenOneNamesItsLine) {
  const auto standard = ParseFigureData(StandardFigureText());
  ASSERT_TRUE(standard);
  const auto marked = ParseFigureData("\xEF\xBB\xBF" + std::string(StandardFigureText()));
  ASSERT_TRUE(marked) << "a copy saved with a UTF-8 mark";
  EXPECT_EQ(marked->head.y, standard->head.y);
  struct Case {
    std::string text;
    int line;
  };
  const std::string axes = [] {
    std::string text;
    for (int id = 2; id <= 21; ++id) text += "axis " + std::to_string(id) + " + x\n";
    return text;
  }();
  const Case broken[] = {
      {"box pelvis 1 2\n", 1},
      {"\n# fine\nbox elbow 1 2 3\n", 3},
      {"box pelvis 1 2 x3\n", 1},
      {"axis 22 + x\n", 1},
      {"axis 2 * x\n", 1},
      {"axis 2 + w\n", 1},
      {"scale 2\n", 1},
      {axes, 0},  // no solids at all
      {"box pelvis nan 30 44\n", 1},
      {"offset hip inf 0 0\n", 1},
      {"box pelvis 70 0 44\n", 1},
      {"box pelvis 70 -30 44\n", 1},
      {"mass wing 10\n", 1},
      {"mass head -1\n", 1},
      {"mass head\n", 1},
      {"limit 2 10 -10\n", 1},
      {"limit 1 -10 10\n", 1},
      {"limit 2 -10\n", 1},
      {"speed 2 0\n", 1},
      {"speed 21 fast\n", 1},
  };
  for (const Case& c : broken) {
    int line = -1;
    EXPECT_FALSE(ParseFigureData(c.text, &line)) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
  }
}

bool IsMirrorPicture(const RgbImage& a, const RgbImage& b) {
  std::size_t differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const auto at = [&](const RgbImage& image, int px) {
        return &image.rgb[(static_cast<std::size_t>(y) * image.width + px) * 3];
      };
      if (!std::equal(at(a, x), at(a, x) + 3, at(b, a.width - 1 - x))) ++differing;
    }
  // Pixels whose centre lies on an edge may fall either way.
  return differing * 1000 < a.rgb.size() / 3;
}

TEST(FigurePicture, TheFrontViewOfAPoseAndItsMirrorAreMirrorPictures) {
  const ServoAngles angles = Asymmetric();
  const double height = StandingHeight(StandardFigure());
  const auto picture = [&](const ServoAngles& a, FigureView view) {
    return RenderFigure(FigureMesh(PoseFigure(StandardFigure(), a), LedWords{}), AnglesOf(view),
                        160, 120, height);
  };
  const RgbImage front = picture(angles, FigureView::kFront);
  ASSERT_EQ(front.rgb.size(), 160u * 120u * 3u);
  EXPECT_TRUE(IsMirrorPicture(front, picture(MirrorOf(angles), FigureView::kFront)));
  EXPECT_TRUE(IsMirrorPicture(picture(ServoAngles{}, FigureView::kFront),
                              picture(ServoAngles{}, FigureView::kFront)));
  EXPECT_FALSE(IsMirrorPicture(front, front)) << "the pose itself is not symmetric";
  EXPECT_NE(picture(angles, FigureView::kSide).rgb, front.rgb);
}

TEST(FigurePicture, ATriangleReachingFarBeyondThePictureStillCoversIt) {
  // A user's figure file may make a solid of any size: corners a million
  // kilometres out lie far beyond what a pixel index holds.
  const double far = 1e12;
  const std::vector<FigureTriangle> mesh = {
      {{Vec3{-far, -far, 0}, Vec3{far, -far, 0}, Vec3{0, far, 0}}, Vec3{0, 0, 1}, Rgb{200, 0, 0}}};
  const RgbImage picture = RenderFigure(mesh, AnglesOf(FigureView::kFront), 40, 30, 300);
  ASSERT_EQ(picture.rgb.size(), 40u * 30u * 3u);
  const std::size_t middle = (15 * 40 + 20) * 3;
  EXPECT_GT(picture.rgb[middle], picture.rgb[middle + 1]) << "red, not the background";
}

// The PNG container, checked against the bytes of a 1x1 picture worked out
// by hand; the compressed pixels are checked by inflating them.
TEST(PngImage, OnePixelMakesTheSignatureHeaderDataAndEnd) {
  const RgbImage pixel{1, 1, {0x12, 0x34, 0x56}};
  const std::string png = EncodePng(pixel);
  const std::string head(
      "\x89PNG\r\n\x1a\n"
      "\x00\x00\x00\x0d"
      "IHDR"
      "\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00"
      "\x90\x77\x53\xde",
      8 + 25);
  ASSERT_GE(png.size(), head.size() + 12 + 12);
  EXPECT_EQ(png.substr(0, head.size()), head);
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\x00\x00\x00\x00"
                                                     "IEND\xae\x42\x60\x82",
                                                     12));
  const std::string data = png.substr(head.size(), png.size() - 12 - head.size());
  EXPECT_EQ(data.substr(4, 4), "IDAT");
  const std::string packed = data.substr(8, data.size() - 12);
  unsigned char raw[8];
  uLongf rawSize = sizeof raw;
  ASSERT_EQ(uncompress(raw, &rawSize, reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
            Z_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), rawSize), std::string("\x00\x12\x34\x56", 4));
  EXPECT_EQ(EncodePng(RgbImage{2, 1, {1, 2, 3}}), "") << "pixels short of the size";
  EXPECT_EQ(EncodePng(RgbImage{}), "");
}

}  // namespace
}  // namespace kz::testing
