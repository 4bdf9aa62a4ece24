// BMP files are read by the 3D library's own code, which takes the sizes in
// the headers on trust: a file cut short loads with whatever memory held, a
// pixel beyond the palette reads past it. The check walks the file as that
// code reads it: the 14-byte file header, the 40-byte information header, the
// palette up to the pixel data, then every row or run-length command.
#include "corvane/data/DataChecks.h"

#include <string>

namespace cvn {

namespace {

const std::size_t FileHeaderSize = 14;
const std::uint32_t InfoHeaderSize = 40;
const std::size_t HeadersSize = FileHeaderSize + InfoHeaderSize;

std::uint32_t u32At(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct SBmpImage {
  std::uint32_t Width, Height, Bits, PaletteEntries;
};

//! Pixels of an uncompressed image of up to 8 bits: each must name an entry of the palette.
std::string checkIndexedRows(const SBmpImage& image, const std::uint8_t* rows, std::size_t stride) {
  const std::uint32_t mask = (1u << image.Bits) - 1;
  for (std::uint32_t y = 0; y < image.Height; ++y)
    for (std::uint32_t x = 0; x < image.Width; ++x) {
      const std::uint64_t bit = static_cast<std::uint64_t>(x) * image.Bits;
      const std::uint8_t byte = rows[y * stride + bit / 8];
      const std::uint32_t index = (byte >> (8 - image.Bits - bit % 8)) & mask;
      if (index >= image.PaletteEntries)
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") names colour " + std::to_string(index) +
               " of a palette of " + std::to_string(image.PaletteEntries);
    }
  return std::string();
}

//! Walks run-length data (8 or 4 bits per pixel) as a decoder would: every
//! pixel must land inside the image and name a palette entry, and the data
//! must end with its end mark. The library leaves the pixels that the data
//! skips (moves, rows or images ended early) as its memory held them, and
//! looks such garbage up in the palette: every pixel must be drawn.
std::string checkRunLength(const SBmpImage& image, const std::uint8_t* data, std::size_t size) {
  const bool four = image.Bits == 4;
  std::uint64_t x = 0, y = 0;
  std::size_t pos = 0;
  auto put = [&](std::uint32_t count, auto colourOf) -> std::string {
    for (std::uint32_t i = 0; i < count; ++i, ++x) {
      if (x >= image.Width || y >= image.Height)
        return "run-length data draws outside the image (at byte " + std::to_string(pos) + " of the pixels)";
      const std::uint32_t colour = colourOf(i);
      if (colour >= image.PaletteEntries)
        return "run-length data names colour " + std::to_string(colour) + " of a palette of " +
               std::to_string(image.PaletteEntries);
    }
    return std::string();
  };
  while (size - pos >= 2) {
    const std::uint8_t count = data[pos], value = data[pos + 1];
    pos += 2;
    std::string problem;
    if (count > 0) {
      problem = put(count, [&](std::uint32_t i) -> std::uint32_t {
        return four ? ((i % 2 == 0) ? value >> 4 : value & 15) : value;
      });
    } else if (value == 0) { // end of line
      if (x != image.Width)
        return "run-length row " + std::to_string(y) + " ends after " + std::to_string(x) + " of its " +
               std::to_string(image.Width) + " pixels";
      x = 0;
      ++y;
    } else if (value == 1) { // end of image
      if (y * image.Width + x != static_cast<std::uint64_t>(image.Width) * image.Height &&
          !(y + 1 == image.Height && x == image.Width))
        return "the run-length data ends before the image does, leaving pixels undrawn";
      return std::string();
    } else if (value == 2) { // move by (dx, dy)
      return "run-length data that moves over pixels, leaving them undrawn";
    } else { // value pixels given one by one, padded to two bytes
      const std::size_t bytes = four ? (value + 1u) / 2 : value;
      const std::size_t padded = bytes + bytes % 2;
      if (size - pos < padded)
        break;
      const std::uint8_t* literal = data + pos;
      problem = put(value, [&](std::uint32_t i) -> std::uint32_t {
        return four ? ((i % 2 == 0) ? literal[i / 2] >> 4 : literal[i / 2] & 15) : literal[i];
      });
      pos += padded;
    }
    if (!problem.empty())
      return problem;
  }
  return "the run-length data ends without its end mark";
}

} // namespace

SDataCheck checkBmp(const std::uint8_t* data, std::size_t size) {
  SDataCheck result;
  std::string& problem = result.Problem;
  if (size < 2 || data[0] != 'B' || data[1] != 'M') {
    problem = "not a BMP image (no \"BM\" header)";
    return result;
  }
  if (size < HeadersSize) {
    problem = "the BMP headers are cut short: " + std::to_string(size) + " bytes";
    return result;
  }
  const std::uint32_t declaredSize = u32At(data + 2);
  const std::uint32_t dataOffset = u32At(data + 10);
  const std::uint32_t infoSize = u32At(data + 14);
  const std::int32_t width = static_cast<std::int32_t>(u32At(data + 18));
  const std::int32_t height = static_cast<std::int32_t>(u32At(data + 22));
  const std::uint16_t planes = u16At(data + 26);
  const std::uint16_t bits = u16At(data + 28);
  const std::uint32_t compression = u32At(data + 30);
  const std::uint32_t declaredDataSize = u32At(data + 34);

  if (declaredSize > size) {
    problem = "the header declares " + std::to_string(declaredSize) + " bytes, the file holds " + std::to_string(size);
    return result;
  }
  if (infoSize != InfoHeaderSize) {
    problem = "an information header of " + std::to_string(infoSize) + " bytes; only the 40-byte header is read";
    return result;
  }
  if (width <= 0 || height <= 0) {
    problem = "an image of " + std::to_string(width) + " x " + std::to_string(height) +
              " (top-down and empty images are not read)";
    return result;
  }
  if (static_cast<std::uint32_t>(width) > MaxImageSide || static_cast<std::uint32_t>(height) > MaxImageSide ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > MaxImagePixels) {
    problem =
        "an image of " + std::to_string(width) + " x " + std::to_string(height) + " is larger than the engine reads";
    return result;
  }
  if (planes != 1) {
    problem = std::to_string(planes) + " colour planes instead of 1";
    return result;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    problem = std::to_string(bits) + " bits per pixel";
    return result;
  }
  if (compression > 2 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4)) {
    problem = "compression " + std::to_string(compression) + " at " + std::to_string(bits) +
              " bits per pixel is not read (uncompressed, or run-length at 8 or 4 bits)";
    return result;
  }
  if (dataOffset < HeadersSize || dataOffset > size) {
    problem =
        "the pixels are said to start at byte " + std::to_string(dataOffset) + " of a file of " + std::to_string(size);
    return result;
  }

  SBmpImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), bits,
                  static_cast<std::uint32_t>((dataOffset - HeadersSize) / 4)};
  // The library reads the declared data size, or the rest of the file when none is declared.
  const std::size_t available = size - dataOffset;
  const std::size_t dataSize = declaredDataSize ? declaredDataSize : available;
  if (dataSize > available) {
    problem = "the header declares " + std::to_string(declaredDataSize) + " bytes of pixels, the file holds " +
              std::to_string(available);
    return result;
  }
  const std::uint8_t* pixels = data + dataOffset;
  if (compression != 0) {
    problem = checkRunLength(image, pixels, dataSize);
    return result;
  }
  const std::size_t stride = ((static_cast<std::size_t>(image.Width) * bits + 31) / 32) * 4;
  const std::size_t needed = stride * image.Height;
  if (dataSize < needed) {
    problem = std::to_string(image.Width) + " x " + std::to_string(image.Height) + " pixels need " +
              std::to_string(needed) + " bytes, the file holds " + std::to_string(dataSize);
    return result;
  }
  if (bits <= 8)
    problem = checkIndexedRows(image, pixels, stride);
  return result;
}

} // namespace cvn
