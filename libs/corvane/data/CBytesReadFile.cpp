/*
 * Serves a byte vector it owns through the 3D library's file interface, with reads and seeks
 * sharing one position kept between 0 and the size.
 */
#include "corvane/data/CBytesReadFile.h"

#include <path.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace cvn {

CBytesReadFile::CBytesReadFile(std::vector<std::uint8_t> bytes, const irr::io::path& name)
    : _bytes(std::move(bytes)), _name(name) {}

irr::s32 CBytesReadFile::read(void* buffer, irr::u32 sizeToRead) {
  // Cannot wrap below zero, since seek() refuses positions past the end.
  const std::size_t left = _bytes.size() - static_cast<std::size_t>(_pos);
  // With 4 bytes left, asking for 10 gives 4, then 0.
  const std::size_t count = std::min<std::size_t>(sizeToRead, left);
  if (count)
    std::memcpy(buffer, _bytes.data() + _pos, count);
  _pos += static_cast<long>(count);
  return static_cast<irr::s32>(count);
}

bool CBytesReadFile::seek(long finalPos, bool relativeMovement) {
  const long target = relativeMovement ? _pos + finalPos : finalPos;
  // The end itself is allowed; a refused seek leaves the position unchanged.
  if (target < 0 || target > getSize())
    return false;
  _pos = target;
  return true;
}

long CBytesReadFile::getSize() const { return static_cast<long>(_bytes.size()); }

long CBytesReadFile::getPos() const { return _pos; }

const irr::io::path& CBytesReadFile::getFileName() const { return _name; }

} // namespace cvn
