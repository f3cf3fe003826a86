#pragma once
// The markup inside a help source's text: links "[shown text>SCREEN NAME]",
// the empty link slot "[>]", and the escapes "[[" (the character "[") and
// "[#HH]" (the byte HH, taken exactly as it stands). Reading turns source
// text into code page 437 bytes; writing does the reverse for the
// decompiler.
#include <string>
#include <string_view>
#include <vector>

namespace helpsource {

struct MarkedLink {
  int column = 0;      // from 1, in the line as shown
  bool empty = false;  // "[>]"
  std::string text;    // as shown
  std::string target;  // a screen name, as names are compared
};

struct MarkedLine {
  std::string shown;  // the characters of the line, link texts in place
  std::vector<MarkedLink> links;
};

// Each returns "" on success, else the error.
std::string ReadTextLine(std::u32string_view source, MarkedLine& line);
// A screen name: blanks written as such are trimmed, letters written as such
// are upper-cased; escaped bytes stay exactly as given.
std::string ReadName(std::u32string_view source, std::string& name);

// The source text of a line's characters, of a link's text, and of a name.
std::string LineSource(std::string_view bytes);
std::string LinkSource(std::string_view text, std::string_view target);
std::string NameSource(std::string_view name);

}  // namespace helpsource
