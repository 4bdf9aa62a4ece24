/*
 * Builds a whole BMP in memory: the header fields in file order through little-endian helpers,
 * then the pixels.
 */
#include "CBmpWriter.h"

#include <IImage.h>

namespace assetgen {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first: 0x12345678 goes out as 78 56 34 12.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

} // namespace

std::vector<uint8_t> CBmpWriter::encode(irr::video::IImage* image) {
  const irr::core::dimension2du size = image->getDimension();
  // Four bytes a pixel keep every row a multiple of 4 bytes, as BMP requires, so no padding is
  // written.
  const uint32_t pixelBytes = size.Width * size.Height * 4;
  std::vector<uint8_t> out;
  out.reserve(54 + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header.
  put32(out, 54 + pixelBytes);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, size.Width);
  put32(out, size.Height); // positive: bottom row first
  put16(out, 1);
  put16(out, 32);
  put32(out, 0); // uncompressed
  put32(out, pixelBytes);
  put32(out, 2835); // 72 dpi
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  // Tests before decrementing, so the unsigned row stops after 0: height 3 visits 2, 1, 0.
  for (uint32_t row = size.Height; row-- > 0;)
    for (uint32_t x = 0; x < size.Width; ++x) {
      const irr::video::SColor c = image->getPixel(x, row);
      out.push_back(static_cast<uint8_t>(c.getBlue()));
      out.push_back(static_cast<uint8_t>(c.getGreen()));
      out.push_back(static_cast<uint8_t>(c.getRed()));
      out.push_back(static_cast<uint8_t>(c.getAlpha()));
    }
  return out;
}

} // namespace assetgen
