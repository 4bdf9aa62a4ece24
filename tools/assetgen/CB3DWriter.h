#ifndef IVROMEL_TOOLS_ASSETGEN_CB3DWRITER_H
#define IVROMEL_TOOLS_ASSETGEN_CB3DWRITER_H

#include "SQuat.h"
#include "SVec3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

//! Writes a Blitz3D (.b3d) file: nested chunks "tag + 32-bit length + payload", little endian.
class CB3DWriter {
public:
  void beginChunk(const char tag[4]);
  void endChunk();

  void writeInt(int32_t value);
  void writeFloat(float value);
  void writeString(const std::string& text);
  void writeVec(const SVec3& v);
  //! A rotation as the library's loader reads it back: it turns a file rotation into the
  //! inverse of what q v q* does, so the file gets the conjugate (checked by loading a mesh
  //! and reading back its poses).
  void writeQuat(const SQuat& q);

  const std::vector<uint8_t>& bytes() const { return _bytes; }
  bool save(const std::string& path) const;

private:
  std::vector<uint8_t> _bytes;
  std::vector<size_t> _open;
};

} // namespace assetgen

#endif
