/*
 * Builds a PNG file from an RGB picture with zlib. Each row is prefixed with a filter byte, the
 * whole buffer is deflated in one call, and the result is wrapped in IHDR, IDAT and IEND chunks
 * after the signature.
 */
#include "formats/png_image.h"

#include <zlib.h>

#include <string_view>

namespace kz {
namespace {

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// A chunk is its data length, its type, its data, then a CRC-32 taken over the type and data but
// not the length, with every integer big-endian.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type);
  out.append(data);
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  Put32(out, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::string EncodePng(const RgbImage& image) {
  const auto row = static_cast<std::size_t>(image.width) * 3;
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != row * static_cast<std::size_t>(image.height))
    return {};

  // Each row starts with its filter type; 0 keeps the bytes as they are.
  std::string raw;
  // One filter byte per row plus the pixels: a 2 by 1 picture gives 1 + 6 = 7 bytes.
  raw.reserve((row + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    raw.append(reinterpret_cast<const char*>(image.rgb.data()) + row * static_cast<std::size_t>(y),
               row);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_SPEED) != Z_OK)
    return {};
  // compress2 has set packedSize to the bytes it wrote, which is at most compressBound's estimate.
  packed.resize(packedSize);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  Put32(header, static_cast<std::uint32_t>(image.width));
  Put32(header, static_cast<std::uint32_t>(image.height));
  header.append("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filter method 0, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace kz
