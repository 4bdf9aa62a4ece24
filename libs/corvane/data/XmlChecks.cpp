// XML files are parsed with pugixml, which detects the encoding the way the
// 3D library's reader does (UTF-8, or UTF-16/32 by their byte-order marks).
// The library's own XML reader never sees a file of ours: it reads past its
// buffer on malformed text. A bitmap font is read here into its structure,
// and the library is given that structure written again (writeBitmapFont).
#include "corvane/data/DataChecks.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace cvn {

namespace {

//! Font textures are kept in an array indexed by their number.
const long MaxFontTextures = 64;

bool parse(const std::uint8_t* data, std::size_t size, pugi::xml_document& document, std::string& problem) {
  const pugi::xml_parse_result parsed = document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    // The offset counts characters of the text as decoded, not bytes of the file.
    problem = std::string("not well-formed XML: ") + parsed.description() + " (at character " +
              std::to_string(parsed.offset) + ")";
    return false;
  }
  // pugixml takes elements after the root as further roots.
  int roots = 0;
  for (const pugi::xml_node node : document.children())
    if (node.type() == pugi::node_element)
      ++roots;
  if (roots > 1) {
    problem = "not well-formed XML: " + std::to_string(roots) + " root elements";
    return false;
  }
  return true;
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
bool parseRectangle(const char* text, long (&values)[4]) {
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

//! The one character of a UTF-8 text; false when it holds none, more than
//! one, or a malformed sequence.
bool singleCharacter(const char* text, char32_t& code) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  int length = 0;
  if (p[0] < 0x80) {
    code = p[0];
    length = 1;
  } else if ((p[0] & 0xE0) == 0xC0) {
    code = p[0] & 0x1F;
    length = 2;
  } else if ((p[0] & 0xF0) == 0xE0) {
    code = p[0] & 0x0F;
    length = 3;
  } else if ((p[0] & 0xF8) == 0xF0) {
    code = p[0] & 0x07;
    length = 4;
  } else {
    return false;
  }
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80)
      return false;
    code = (code << 6) | (p[i] & 0x3F);
  }
  static const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code != 0 && code >= shortest[length] && code <= 0x10FFFF && p[length] == 0;
}

std::string texture(const pugi::xml_node& element, SBitmapFont& font, std::set<long>& indices) {
  SFontTexture texture;
  texture.File = element.attribute("filename").value();
  const pugi::xml_attribute index = element.attribute("index");
  if (texture.File.empty())
    return "a font texture without a file name";
  if (index && !parseInteger(index.value(), texture.Index))
    return "a font texture index \"" + std::string(index.value()) + "\" that is not a number";
  if (texture.Index < 0 || texture.Index >= MaxFontTextures)
    return "font texture index " + std::to_string(texture.Index) + " outside 0 to " +
           std::to_string(MaxFontTextures - 1);
  if (!indices.insert(texture.Index).second)
    return "two font textures with index " + std::to_string(texture.Index);
  texture.ColourKey = std::strcmp(element.attribute("hasAlpha").value(), "false") == 0;
  font.Textures.push_back(texture);
  return std::string();
}

std::string character(const pugi::xml_node& element, SBitmapFont& font) {
  SFontCharacter character;
  const char* code = element.attribute("c").value();
  if (!*code)
    return "a font character without its code (attribute c)";
  if (!singleCharacter(code, character.Code))
    return "a font character code \"" + std::string(code) + "\" that is not one character";
  // The library reads the file as UTF-16 code units.
  if (character.Code > 0xFFFF || (character.Code >= 0xD800 && character.Code <= 0xDFFF))
    return "a font character code beyond 16 bits";
  if (!parseRectangle(element.attribute("r").value(), character.Rectangle))
    return "a font character without a rectangle \"x1, y1, x2, y2\" (attribute r)";
  long* const numbers[] = {&character.Underhang, &character.Overhang, &character.Texture};
  const char* const names[] = {"u", "o", "i"};
  for (int i = 0; i < 3; ++i) {
    const pugi::xml_attribute value = element.attribute(names[i]);
    if (value && !parseInteger(value.value(), *numbers[i]))
      return std::string("a font character whose ") + names[i] + " is not a number";
  }
  font.Characters.push_back(character);
  return std::string();
}

//! Appends text as UTF-16 little-endian code units, escaped for an attribute value.
void appendEscaped(std::vector<std::uint8_t>& out, const std::u32string& text) {
  for (const char32_t c : text) {
    const char* escape = c == '&'    ? "&amp;"
                         : c == '<'  ? "&lt;"
                         : c == '>'  ? "&gt;"
                         : c == '"'  ? "&quot;"
                         : c == '\'' ? "&apos;"
                                     : nullptr;
    if (escape) {
      for (; *escape; ++escape) {
        out.push_back(static_cast<std::uint8_t>(*escape));
        out.push_back(0);
      }
    } else {
      out.push_back(static_cast<std::uint8_t>(c & 0xFF));
      out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
    }
  }
}

void appendAscii(std::vector<std::uint8_t>& out, const std::string& text) {
  appendEscaped(out, std::u32string(text.begin(), text.end()));
}

void appendMarkup(std::vector<std::uint8_t>& out, const char* markup) {
  for (; *markup; ++markup) {
    out.push_back(static_cast<std::uint8_t>(*markup));
    out.push_back(0);
  }
}

} // namespace

SDataCheck checkXml(const std::uint8_t* data, std::size_t size) {
  SDataCheck result;
  pugi::xml_document document;
  parse(data, size, document, result.Problem);
  return result;
}

SDataCheck checkBitmapFont(const std::uint8_t* data, std::size_t size, SBitmapFont* font) {
  SDataCheck result;
  pugi::xml_document document;
  if (!parse(data, size, document, result.Problem))
    return result;
  const pugi::xml_node root = document.document_element();
  if (std::string(root.name()) != "font" || std::string(root.attribute("type").value()) != "bitmap") {
    result.Problem = "not a bitmap font (the root is not <font type=\"bitmap\">)";
    return result;
  }
  SBitmapFont read;
  std::set<long> indices;
  for (const pugi::xml_node element : root.children()) {
    if (element.type() != pugi::node_element)
      continue;
    const std::string name = element.name();
    if (name == "Texture")
      result.Problem = texture(element, read, indices);
    else if (name == "c")
      result.Problem = character(element, read);
    if (!result.sound())
      return result;
  }
  if (read.Textures.empty()) {
    result.Problem = "a font without a texture";
    return result;
  }
  if (read.Characters.empty()) {
    result.Problem = "a font without characters";
    return result;
  }
  for (const SFontCharacter& c : read.Characters)
    if (!indices.count(c.Texture)) {
      result.Problem = "font characters on texture " + std::to_string(c.Texture) + ", which the font does not have";
      return result;
    }
  for (const SFontTexture& t : read.Textures)
    result.References.push_back(t.File);
  if (font)
    *font = std::move(read);
  return result;
}

std::vector<std::uint8_t> writeBitmapFont(const SBitmapFont& font) {
  std::vector<std::uint8_t> out = {0xFF, 0xFE};
  appendMarkup(out, "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n");
  for (const SFontTexture& t : font.Textures) {
    appendMarkup(out, "<Texture index=\"");
    appendAscii(out, std::to_string(t.Index));
    appendMarkup(out, "\" filename=\"");
    // One code unit a byte: the loader cuts each back to its byte, giving the name's own bytes.
    std::u32string bytes;
    for (const char c : t.File)
      bytes.push_back(static_cast<unsigned char>(c));
    appendEscaped(out, bytes);
    appendMarkup(out, t.ColourKey ? "\" hasAlpha=\"false\" />\n" : "\" hasAlpha=\"true\" />\n");
  }
  for (const SFontCharacter& c : font.Characters) {
    appendMarkup(out, "<c c=\"");
    appendEscaped(out, std::u32string(1, c.Code));
    appendMarkup(out, "\" r=\"");
    appendAscii(out, std::to_string(c.Rectangle[0]) + ", " + std::to_string(c.Rectangle[1]) + ", " +
                         std::to_string(c.Rectangle[2]) + ", " + std::to_string(c.Rectangle[3]));
    appendMarkup(out, "\" u=\"");
    appendAscii(out, std::to_string(c.Underhang));
    appendMarkup(out, "\" o=\"");
    appendAscii(out, std::to_string(c.Overhang));
    appendMarkup(out, "\" i=\"");
    appendAscii(out, std::to_string(c.Texture));
    appendMarkup(out, "\" />\n");
  }
  appendMarkup(out, "</font>\n");
  return out;
}

} // namespace cvn
