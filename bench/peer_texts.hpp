#pragma once
// The texts the peers show: the words of the Tarvix help as plain text,
// made long enough for `less` to have the same work as a large help file,
// and the line that ends less's first screen of them.
#include <filesystem>
#include <string>

namespace txbench {

// The lines between TEXT and END of a help source, each link as its text.
std::string HelpWords(const std::filesystem::path& source);
// The text repeated until it holds at least `bytes` bytes.
std::string LongText(const std::string& text, size_t bytes);
// The last line with text among the first screenful less shows on a
// terminal of `rows` lines (one is its prompt), blanks trimmed.
std::string LastShownLine(const std::string& text, int rows);

}  // namespace txbench
