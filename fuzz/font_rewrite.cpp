// The font path on its own: what the strict check accepts is written again,
// the 3D library's XML reader reads that whole (every node, every attribute),
// and the check reads it back as the same font. A difference aborts.
#include "corvane/data/CBytesReadFile.h"
#include "corvane/data/DataChecks.h"
#include "support/FuzzSupport.h"

#include <algorithm>

namespace {

bool same(const cvn::SBitmapFont& a, const cvn::SBitmapFont& b) {
  if (a.Textures.size() != b.Textures.size() || a.Characters.size() != b.Characters.size())
    return false;
  for (std::size_t i = 0; i < a.Textures.size(); ++i)
    if (a.Textures[i].Index != b.Textures[i].Index || a.Textures[i].ColourKey != b.Textures[i].ColourKey)
      return false;
  for (std::size_t i = 0; i < a.Characters.size(); ++i) {
    const cvn::SFontCharacter& x = a.Characters[i];
    const cvn::SFontCharacter& y = b.Characters[i];
    if (x.Code != y.Code || !std::equal(x.Rectangle, x.Rectangle + 4, y.Rectangle) || x.Underhang != y.Underhang ||
        x.Overhang != y.Overhang || x.Texture != y.Texture)
      return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  cvn::SBitmapFont font;
  if (!cvn::checkBitmapFont(data, size, &font).sound())
    return 0;
  const std::vector<std::uint8_t> written = cvn::writeBitmapFont(font);

  cvn::SBitmapFont again;
  if (!cvn::checkBitmapFont(written.data(), written.size(), &again).sound() || !same(font, again))
    std::abort();

  cvn::CBytesReadFile* file = new cvn::CBytesReadFile(written, "font.xml");
  irr::io::IXMLReader* reader = fuzz::nullDevice()->getFileSystem()->createXMLReader(file);
  file->drop();
  if (!reader)
    std::abort();
  std::size_t characters = 0;
  while (reader->read()) {
    if (reader->getNodeType() != irr::io::EXN_ELEMENT)
      continue;
    for (irr::u32 i = 0; i < reader->getAttributeCount(); ++i) {
      reader->getAttributeName(i);
      reader->getAttributeValue(i);
    }
    if (irr::core::stringw(L"c") == reader->getNodeName()) {
      // The loader's character: the first of its code.
      const wchar_t* code = reader->getAttributeValue(L"c");
      if (!code || static_cast<char32_t>(code[0]) != font.Characters[characters].Code)
        std::abort();
      ++characters;
    }
  }
  reader->drop();
  if (characters != font.Characters.size())
    std::abort();
  return 0;
}
