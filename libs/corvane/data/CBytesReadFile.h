#ifndef IVROMEL_CORVANE_DATA_CBYTESREADFILE_H
#define IVROMEL_CORVANE_DATA_CBYTESREADFILE_H

#include <IReadFile.h>

#include <cstdint>
#include <vector>

namespace cvn {

//! A file of the 3D library over bytes in memory: the library then reads
//! exactly the bytes that were checked.
class CBytesReadFile : public irr::io::IReadFile {
public:
  CBytesReadFile(std::vector<std::uint8_t> bytes, const irr::io::path& name);

  irr::s32 read(void* buffer, irr::u32 sizeToRead) override;
  bool seek(long finalPos, bool relativeMovement = false) override;
  long getSize() const override;
  long getPos() const override;
  const irr::io::path& getFileName() const override;

private:
  std::vector<std::uint8_t> _bytes;
  irr::io::path _name;
  long _pos = 0;
};

} // namespace cvn

#endif
