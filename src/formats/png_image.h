#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kz {

// A picture, 8-bit RGB, rows top to bottom.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

// The picture as a PNG file (colour type 2, 8 bits, no interlace); empty
// when the picture is empty or its pixels do not match its size.
std::string EncodePng(const RgbImage& image);

}  // namespace kz
