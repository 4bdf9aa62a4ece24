#ifndef IVROMEL_TOOLS_ASSETGEN_CBMPWRITER_H
#define IVROMEL_TOOLS_ASSETGEN_CBMPWRITER_H

#include <IImage.h>

#include <cstdint>
#include <vector>

namespace assetgen {

//! Encodes an image as a 32-bit BMP with the classic 40-byte info header (BGRA, bottom-up),
//! the layout the library's BMP loader reads back with its alpha channel.
class CBmpWriter {
public:
  static std::vector<uint8_t> encode(irr::video::IImage* image);
};

} // namespace assetgen

#endif
