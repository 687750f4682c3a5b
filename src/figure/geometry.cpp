/*
 * Computes a rotation matrix from an axis and an angle, the product of two 4x4 matrices, and a 4x4
 * that turns by a rotation and then shifts by an origin.
 */
#include "figure/geometry.h"

namespace kz {

Mat3 Mat3::Rotation(const Vec3& axis, double radians) {
  const double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
  const double x = axis.x, y = axis.y, z = axis.z;
  // The axis is used as given, with no normalising, so only a unit axis gives a true rotation.
  return Mat3{{t * x * x + c, t * x * y - s * z, t * x * z + s * y,  //
               t * x * y + s * z, t * y * y + c, t * y * z - s * x,  //
               t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[i * 4 + k] * o.m[k * 4 + j];
      r.m[i * 4 + j] = sum;
    }
  return r;
}

Mat4 Mat4::Placed(const Mat3& r, const Vec3& o) {
  // The origin fills the last column, and the bottom row stays 0, 0, 0, 1.
  return Mat4{{r.m[0], r.m[1], r.m[2], o.x, r.m[3], r.m[4], r.m[5], o.y, r.m[6], r.m[7], r.m[8],
               o.z, 0, 0, 0, 1}};
}

}  // namespace kz
