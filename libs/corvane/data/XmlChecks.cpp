// XML files are parsed with pugixml, which detects the encoding the way the
// 3D library's reader does (UTF-8, or UTF-16/32 by their byte-order marks).
// The bitmap font check then looks at what the library's font loader reads
// without checking: the character and rectangle of every "c" element and the
// file and index of every "Texture".
#include "corvane/data/DataChecks.h"

#include <pugixml.hpp>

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

std::string where(const pugi::xml_node& node) {
  return " (the element at character " + std::to_string(node.offset_debug()) + ")";
}

//! The font loader reads elements wherever they are: walks them all.
struct SFontWalker : pugi::xml_tree_walker {
  bool for_each(pugi::xml_node& node) override {
    if (node.type() != pugi::node_element)
      return true;
    const std::string name = node.name();
    if (name == "Texture") {
      const char* file = node.attribute("filename").value();
      long index = 0;
      const pugi::xml_attribute indexAttribute = node.attribute("index");
      if (!*file)
        Problem = "a font texture without a file name" + where(node);
      else if (indexAttribute && !parseInteger(indexAttribute.value(), index))
        Problem =
            "a font texture index \"" + std::string(indexAttribute.value()) + "\" that is not a number" + where(node);
      else if (index < 0 || index >= MaxFontTextures)
        Problem = "font texture index " + std::to_string(index) + " outside 0 to " +
                  std::to_string(MaxFontTextures - 1) + where(node);
      else if (!Textures.insert(index).second)
        Problem = "two font textures with index " + std::to_string(index) + where(node);
      else
        Files.push_back(file);
    } else if (name == "c") {
      const pugi::xml_attribute character = node.attribute("c");
      const pugi::xml_attribute rectangle = node.attribute("r");
      long number = 0;
      if (!character || !*character.value())
        Problem = "a font character without its code (attribute c)" + where(node);
      else if (!rectangle || !parseRectangle(rectangle.value()))
        Problem = "a font character without a rectangle \"x1, y1, x2, y2\" (attribute r)" + where(node);
      for (const char* attribute : {"u", "o", "i"}) {
        const pugi::xml_attribute value = node.attribute(attribute);
        if (Problem.empty() && value && !parseInteger(value.value(), number))
          Problem = std::string("a font character whose ") + attribute + " is not a number" + where(node);
      }
      const pugi::xml_attribute texture = node.attribute("i");
      UsedTextures.insert(texture ? std::strtol(texture.value(), nullptr, 10) : 0);
      ++Characters;
    }
    return Problem.empty();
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
  document.traverse(walker);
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
