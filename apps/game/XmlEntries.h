#ifndef IVROMEL_GAME_XMLENTRIES_H
#define IVROMEL_GAME_XMLENTRIES_H

// The text bits the game's own XML files (settings, high scores) share.

#include <optional>
#include <string>
#include <vector>

//! A value as a Warning shows it: quoted, and cut short when long.
std::string quotedValue(const std::string& text);

//! text without the blanks around it.
std::string trimmed(const std::string& text);

//! A whole number from min to max and nothing else (no blank either).
std::optional<long long> wholeNumber(const std::string& text, long long min, long long max);

//! One element of a damaged XML text whose start tag could be read whole.
struct SReadableTag {
  std::string Name;
  //! The tag alone, as a self-closing element ("<score name=\"Ada\" ... />").
  std::string Xml;
};

//! The start tags of a text that is no whole XML document any more (cut short,
//! or damaged in the middle), each taken alone up to the next "<", in the
//! order of the text. A tag cut short, or one whose attributes do not read
//! back, is left out: what is kept is exactly what the file said.
std::vector<SReadableTag> readableTags(const std::string& text);

#endif
