/*
 * Builds the file in memory and writes it out in one go. A chunk's length is unknown until its
 * payload is complete, so beginChunk() leaves a zero that endChunk() fills in. _open is a stack of
 * those places, which lets chunks nest; each must be closed before save().
 */
#include "CB3DWriter.h"

#include <cassert>
#include <cstring>
#include <fstream>

namespace assetgen {

void CB3DWriter::beginChunk(const char tag[4]) {
  _bytes.insert(_bytes.end(), tag, tag + 4);
  // An offset stays valid when the vector reallocates; a pointer would not.
  _open.push_back(_bytes.size());
  writeInt(0);
}

void CB3DWriter::endChunk() {
  assert(!_open.empty());
  const size_t at = _open.back();
  _open.pop_back();
  // Counts the payload without the tag or the length field: a first chunk holding one integer
  // gives 12 - 4 - 4 = 4.
  const uint32_t length = static_cast<uint32_t>(_bytes.size() - at - 4);
  for (int i = 0; i < 4; ++i)
    _bytes[at + i] = static_cast<uint8_t>(length >> (8 * i));
}

void CB3DWriter::writeInt(int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    _bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void CB3DWriter::writeFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  writeInt(static_cast<int32_t>(bits));
}

void CB3DWriter::writeString(const std::string& text) {
  _bytes.insert(_bytes.end(), text.begin(), text.end());
  _bytes.push_back(0);
}

void CB3DWriter::writeVec(const SVec3& v) {
  writeFloat(v.X);
  writeFloat(v.Y);
  writeFloat(v.Z);
}

void CB3DWriter::writeQuat(const SQuat& q) {
  writeFloat(q.W);
  writeFloat(-q.X);
  writeFloat(-q.Y);
  writeFloat(-q.Z);
}

bool CB3DWriter::save(const std::string& path) const {
  assert(_open.empty());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(_bytes.data()), static_cast<std::streamsize>(_bytes.size()));
  return static_cast<bool>(out);
}

} // namespace assetgen
