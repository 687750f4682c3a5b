/*
 * Builds the triangles that draw one posed figure. Each solid becomes a box of twelve triangles in
 * its part's colour, with normals turned by the solid's rotation. Three small boxes on the head's
 * front face follow, the eyes and the mouth, coloured from the LED words. A ground slab comes
 * last. FigureMesh does the work, and AddBox and Lit are its helpers.
 */
#include "figure/figure_mesh.h"

#include <algorithm>

namespace kz {
namespace {

constexpr Rgb kShell{236, 238, 242};
constexpr Rgb kFrame{70, 82, 104};
constexpr Rgb kLimb{118, 150, 204};
constexpr Rgb kGround{206, 208, 204};
constexpr Rgb kLedOff{44, 44, 52};

// The feet and pelvis take the frame colour, and the thighs and upper arms the limb colour. Every
// other part, shins and forearms included, takes the shell colour.
Rgb ColourOf(FigurePart part) {
  switch (part) {
    case FigurePart::kPelvis:
    case FigurePart::kRightFoot:
    case FigurePart::kLeftFoot:
      return kFrame;
    case FigurePart::kRightThigh:
    case FigurePart::kLeftThigh:
    case FigurePart::kRightUpperArm:
    case FigurePart::kLeftUpperArm:
      return kLimb;
    default:
      return kShell;
  }
}

// The six faces of a box, each as two triangles.
void AddBox(std::vector<FigureTriangle>& out, const Mat3& rotation, const Vec3& centre,
            const Vec3& size, Rgb colour) {
  // Each of sx, sy and sz is ±1 and picks the side of the box along that local axis; the offset is
  // turned by the rotation before it is added to the centre.
  const auto corner = [&](int sx, int sy, int sz) {
    return centre + rotation * Vec3{sx * size.x / 2, sy * size.y / 2, sz * size.z / 2};
  };
  // Each face's corners, counter-clockwise seen from outside.
  static constexpr std::array<std::array<std::array<int, 3>, 4>, 6> kFaces = {{
      {{{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
      {{{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}}},
      {{{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
      {{{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}}},
      {{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
      {{{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
  }};
  // kNormals[f] belongs to face f of kFaces: face 0, whose corners all have x = +1, gets +x, face
  // 1 gets −x, and so on.
  static constexpr std::array<Vec3, 6> kNormals = {
      Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, -1, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}};
  for (std::size_t f = 0; f < kFaces.size(); ++f) {
    std::array<Vec3, 4> q;
    for (std::size_t i = 0; i < 4; ++i)
      q[i] = corner(kFaces[f][i][0], kFaces[f][i][1], kFaces[f][i][2]);
    const Vec3 normal = rotation * kNormals[f];
    // The quad splits along its diagonal q0 to q2, and both halves keep the corners'
    // counter-clockwise order.
    out.push_back({{q[0], q[1], q[2]}, normal, colour});
    out.push_back({{q[0], q[2], q[3]}, normal, colour});
  }
}

// LED words are 16 bits wide, so a value above 255 is held at 255: 300 gives 255 and 40 stays 40.
std::uint8_t Byte(std::uint16_t word) { return static_cast<std::uint8_t>(std::min<int>(word, 255)); }

Rgb Lit(std::uint16_t r, std::uint16_t g, std::uint16_t b) {
  // An LED with all three words zero shows in the dull kLedOff colour, not pure black.
  if (r == 0 && g == 0 && b == 0) return kLedOff;
  return {Byte(r), Byte(g), Byte(b)};
}

}  // namespace

std::vector<FigureTriangle> FigureMesh(const FigurePose& pose, const LedWords& leds) {
  std::vector<FigureTriangle> mesh;
  // Each box has 12 triangles. There is one box per solid, plus four more: the two eyes, the mouth
  // and the ground.
  mesh.reserve(12 * (kFigurePartCount + 4));
  for (std::size_t part = 0; part < kFigurePartCount; ++part) {
    const FigureSolid& solid = pose.solids[part];
    AddBox(mesh, solid.rotation, solid.centre, solid.size, ColourOf(static_cast<FigurePart>(part)));
  }

  // Eyes and mouth stand a millimetre proud of the face.
  const FigureSolid& head = pose.solid(FigurePart::kHead);
  // Each feature box is 2 mm deep and centred 1 mm beyond the front face, so its back lies on the
  // face.
  const double face = head.size.z / 2 + 1;
  const auto onFace = [&](double x, double y, const Vec3& size, Rgb colour) {
    AddBox(mesh, head.rotation, head.centre + head.rotation * Vec3{x, y, face}, size, colour);
  };
  // For a head 45 mm wide the eyes sit at ±10 mm across the face.
  const double eyeX = head.size.x / 4.5, eyeY = head.size.y / 10;
  const Vec3 eye{head.size.x / 5, head.size.y / 7, 2};
  // The robot's x points to its left, so +x is its left eye, lit by words 0 to 2; the right eye at
  // −x takes words 3 to 5.
  onFace(eyeX, eyeY, eye, Lit(leds[0], leds[1], leds[2]));  // the left eye, on the robot's left
  onFace(-eyeX, eyeY, eye, Lit(leds[3], leds[4], leds[5]));
  // The mouth shows red alone, from word 6.
  onFace(0, -head.size.y / 4, {head.size.x / 3, head.size.y / 14, 2}, Lit(leds[6], 0, 0));

  // The slab is 4 mm thick and centred at y = −2, so its top lies on the floor at y = 0.
  AddBox(mesh, Mat3{}, {0, -2, 0}, {360, 4, 300}, kGround);
  return mesh;
}

}  // namespace kz
