// XML files are parsed with pugixml, which detects the encoding the way the
// 3D library's reader does (UTF-8, or UTF-16/32 by their byte-order marks).
// The bitmap font check then reads the file again with the library's own XML
// reader, as its font loader will, and looks at what that loader takes without
// checking: the character and rectangle of every "c" element and the file and
// index of every "Texture".
#include "corvane/data/DataChecks.h"

#include <irrXML.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

#include <cstdlib>
#include <set>
#include <string>

namespace cvn {

namespace {

//! Font textures are kept in an array indexed by their number.
const long MaxFontTextures = 64;

bool parse(const std::uint8_t* data, std::size_t size, pugi::xml_document& document, std::string& problem) {
  const pugi::xml_parse_result parsed = document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
  if (parsed)
    return true;
  // The offset counts characters of the text as decoded, not bytes of the file.
  problem = std::string("not well-formed XML: ") + parsed.description() + " (at character " +
            std::to_string(parsed.offset) + ")";
  return false;
}

//! A whole decimal integer, optionally signed.
bool parseInteger(const char* text, long& value) {
  if (!text || !*text)
    return false;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return *end == 0 && value > -1000000 && value < 1000000;
}

//! "x1, y1, x2, y2" with 0 <= x1 <= x2 and 0 <= y1 <= y2.
bool parseRectangle(const char* text) {
  long values[4];
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    while (*p == ' ')
      ++p;
    if (*p < '0' || *p > '9')
      return false;
    char* end = nullptr;
    values[i] = std::strtol(p, &end, 10);
    if (values[i] > 65535)
      return false;
    p = end;
    while (*p == ' ')
      ++p;
    if (i < 3) {
      if (*p != ',')
        return false;
      ++p;
    }
  }
  return *p == 0 && values[0] <= values[2] && values[1] <= values[3];
}

//! The bytes, as the 3D library's XML reader reads them.
class CBytesReadCallBack : public irr::io::IFileReadCallBack {
public:
  CBytesReadCallBack(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
  int read(void* buffer, int sizeToRead) override {
    const std::size_t count = std::min(static_cast<std::size_t>(sizeToRead), _size - _pos);
    std::memcpy(buffer, _data + _pos, count);
    _pos += count;
    return static_cast<int>(count);
  }
  long getSize() const override { return static_cast<long>(_size); }

private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _pos = 0;
};

typedef irr::io::IrrXMLReaderUTF32 TReader;

//! The reader's text as the font loader narrows it: each character cut to its
//! low byte (a UTF-8 file without byte-order mark comes through unchanged).
std::string narrow(const irr::io::char32* text) {
  std::string out;
  for (; text && *text; ++text)
    out += static_cast<char>(static_cast<unsigned>(*text) & 0xFF);
  return out;
}

bool isNamed(const irr::io::char32* name, const char* wanted) {
  for (; *wanted; ++name, ++wanted)
    if (!name || static_cast<unsigned>(*name) != static_cast<unsigned char>(*wanted))
      return false;
  return name && *name == 0;
}

//! The value of an attribute of the current element, or null when it has none.
const irr::io::char32* attribute(TReader& reader, const char* name) {
  for (int i = 0; i < static_cast<int>(reader.getAttributeCount()); ++i)
    if (isNamed(reader.getAttributeName(i), name))
      return reader.getAttributeValue(i);
  return nullptr;
}

//! Checks the elements the font loader reads, as the library's own XML reader
//! gives them to it (it reads some text otherwise than a strict parser): every
//! "Texture" and every "c" after the first "font", wherever they are.
struct SFontWalker {
  void walk(const std::uint8_t* data, std::size_t size) {
    CBytesReadCallBack file(data, size);
    std::unique_ptr<TReader> reader(irr::io::createIrrXMLReaderUTF32(&file));
    if (!reader) {
      Problem = "the 3D library cannot read it as XML";
      return;
    }
    // The library looks for the first "font" element, and its loader reads what follows it.
    bool inFont = false;
    while (Problem.empty() && reader->read()) {
      if (reader->getNodeType() != irr::io::EXN_ELEMENT)
        continue;
      if (!inFont) {
        if (isNamed(reader->getNodeName(), "font")) {
          if (narrow(attribute(*reader, "type")) != "bitmap")
            Problem = "not a bitmap font (its first <font> is not of type \"bitmap\" to the 3D library)";
          inFont = true;
        }
      } else if (isNamed(reader->getNodeName(), "Texture")) {
        texture(*reader);
      } else if (isNamed(reader->getNodeName(), "c")) {
        character(*reader);
      }
    }
    if (!inFont && Problem.empty())
      Problem = "not a bitmap font (the 3D library finds no <font> in it)";
  }

  void texture(TReader& reader) {
    const std::string file = narrow(attribute(reader, "filename"));
    const irr::io::char32* index = attribute(reader, "index");
    long number = 0;
    if (file.empty())
      Problem = "a font texture without a file name";
    else if (index && !parseInteger(narrow(index).c_str(), number))
      Problem = "a font texture index \"" + narrow(index) + "\" that is not a number";
    else if (number < 0 || number >= MaxFontTextures)
      Problem = "font texture index " + std::to_string(number) + " outside 0 to " + std::to_string(MaxFontTextures - 1);
    else if (!Textures.insert(number).second)
      Problem = "two font textures with index " + std::to_string(number);
    else
      Files.push_back(file);
  }

  void character(TReader& reader) {
    const irr::io::char32* code = attribute(reader, "c");
    const irr::io::char32* rectangle = attribute(reader, "r");
    long number = 0;
    if (!code || !*code)
      Problem = "a font character without its code (attribute c)";
    else if (!rectangle || !parseRectangle(narrow(rectangle).c_str()))
      Problem = "a font character without a rectangle \"x1, y1, x2, y2\" (attribute r)";
    for (const char* name : {"u", "o", "i"}) {
      const irr::io::char32* value = attribute(reader, name);
      if (Problem.empty() && value && !parseInteger(narrow(value).c_str(), number))
        Problem = std::string("a font character whose ") + name + " is not a number";
    }
    const irr::io::char32* texture = attribute(reader, "i");
    UsedTextures.insert(texture ? std::strtol(narrow(texture).c_str(), nullptr, 10) : 0);
    ++Characters;
  }

  std::string Problem;
  std::set<long> Textures;
  std::set<long> UsedTextures;
  std::vector<std::string> Files;
  int Characters = 0;
};

} // namespace

SDataCheck checkXml(const std::uint8_t* data, std::size_t size) {
  SDataCheck result;
  pugi::xml_document document;
  parse(data, size, document, result.Problem);
  return result;
}

SDataCheck checkBitmapFont(const std::uint8_t* data, std::size_t size) {
  SDataCheck result;
  pugi::xml_document document;
  if (!parse(data, size, document, result.Problem))
    return result;
  const pugi::xml_node root = document.document_element();
  if (std::string(root.name()) != "font" || std::string(root.attribute("type").value()) != "bitmap") {
    result.Problem = "not a bitmap font (the root is not <font type=\"bitmap\">)";
    return result;
  }
  SFontWalker walker;
  walker.walk(data, size);
  if (!walker.Problem.empty()) {
    result.Problem = walker.Problem;
  } else if (walker.Textures.empty()) {
    result.Problem = "a font without a texture";
  } else if (walker.Characters == 0) {
    result.Problem = "a font without characters";
  } else {
    for (long used : walker.UsedTextures)
      if (!walker.Textures.count(used)) {
        result.Problem = "font characters on texture " + std::to_string(used) + ", which the font does not have";
        return result;
      }
    result.References = walker.Files;
  }
  return result;
}

} // namespace cvn
