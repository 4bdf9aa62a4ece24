/*
 * Text helpers for reading values strictly and for rescuing what is left of a damaged XML text.
 * The rescue scans for each "<", has tagEnd find the matching ">", closes the tag by itself and
 * lets pugixml judge it, so one broken tag does not cost the others.
 */
#include "game/XmlEntries.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

std::string quotedValue(const std::string& text) {
  const std::string::size_type longest = 40;
  if (text.size() <= longest)
    return "\"" + text + "\"";
  // text[cut] is the first byte dropped. If a two-byte character fills bytes 39 and 40, cut steps
  // from 40 to 39 and the whole character goes.
  std::string::size_type cut = longest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut; // not inside a UTF-8 sequence
  return "\"" + text.substr(0, cut) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

std::string trimmed(const std::string& text) {
  const std::string::size_type first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<long long> wholeNumber(const std::string& text, long long min, long long max) {
  long long value = 0;
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use: "12a" reads as 12 but leaves the
  // pointer at "a", so it is refused. A number too big for long long sets ec.
  if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size() || value < min || value > max)
    return std::nullopt;
  return value;
}

namespace {

//! Where the tag starting at start ends (its ">"), quotes considered; npos when it does not end before the next "<".
std::string::size_type tagEnd(const std::string& text, std::string::size_type start) {
  char quote = 0;
  for (std::string::size_type at = start + 1; at < text.size(); ++at) {
    const char c = text[at];
    if (quote) {
      if (c == quote)
        quote = 0;
      else if (c == '<')
        return std::string::npos; // not allowed in a value: the tag was cut here
    } else if (c == '"' || c == '\'') {
      // Inside quotes a ">" belongs to the value and does not end the tag; only the same kind of
      // quote closes it.
      quote = c;
    } else if (c == '>') {
      return at;
    } else if (c == '<') {
      return std::string::npos;
    }
  }
  return std::string::npos;
}

} // namespace

std::vector<SReadableTag> readableTags(const std::string& text) {
  std::vector<SReadableTag> tags;
  for (std::string::size_type start = text.find('<'); start != std::string::npos; start = text.find('<', start + 1)) {
    if (start + 1 >= text.size())
      break;
    const char first = text[start + 1];
    if (first == '/' || first == '?' || first == '!')
      continue; // end tags, declarations, comments
    const std::string::size_type end = tagEnd(text, start);
    // The search goes on from start + 1, so the "<" that cut this tag short is tried as a start of
    // its own.
    if (end == std::string::npos)
      continue;
    std::string tag = text.substr(start, end - start);
    // The ">" is not in the substring yet: <a x="1"> becomes <a x="1"/>, while a tag that already
    // closes itself keeps its single slash.
    if (tag.back() != '/')
      tag += '/';
    tag += '>';
    pugi::xml_document document;
    if (!document.load_buffer(tag.data(), tag.size()))
      continue;
    const pugi::xml_node element = document.document_element();
    std::ostringstream xml;
    element.print(xml, "", pugi::format_raw, pugi::encoding_utf8);
    tags.push_back({element.name(), xml.str()});
  }
  return tags;
}
