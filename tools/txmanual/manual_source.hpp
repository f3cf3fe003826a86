#pragma once
// The plain-text source of a manual, as txmanual reads it (UTF-8):
//
//   %title TEXT       the manual's title, at most 35 characters
//   %document NAME    the document's name, at most 12 characters (optional)
//                     (both in code page 437, like the text lines)
//   %page             ends the page (so does a form feed character)
//   %%...             a text line that begins with a single %
//
// Every other line is a line of the manual, at most 80 characters, in
// characters that code page 437 can show; tabs stop every 8 columns. A page
// also ends after 60 lines. A manual has 1 to 300 pages.
#include <string>
#include <string_view>
#include <vector>

namespace txmanual {

constexpr int kPageLines = 60;
constexpr size_t kMaxLineCharacters = 80;

struct ManualSource {
  std::string title;
  std::string document;
  std::vector<std::vector<std::string>> pages;  // lines in code page 437
};

// Empty on success; otherwise "line N: what is wrong".
std::string ParseManualSource(std::string_view text, ManualSource& manual);

}  // namespace txmanual
