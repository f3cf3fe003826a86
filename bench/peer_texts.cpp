/*
 * Derives plain text from a help source by dropping everything outside its text blocks and the
 * link marks within them. The result can be repeated to a wanted size and searched for the line
 * that shows a first screen is complete.
 */
#include "bench/peer_texts.hpp"

#include <fstream>
#include <sstream>

namespace txbench {

std::string HelpWords(const std::filesystem::path& source) {
  std::ifstream in(source);
  std::string line;
  std::string text;
  bool inText = false;
  while (std::getline(in, line)) {
    if (line == "TEXT") {
      inText = true;
      continue;
    }
    if (line == "END") {
      inText = false;
      continue;
    }
    if (!inText) continue;
    std::string shown;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '[') continue;
      // "[Open>ctx]" becomes "Open": the bracket is dropped, and so is all from ">" to "]". A ">"
      // with no "]" after it stays as text.
      if (line[i] == '>') {
        size_t close = line.find(']', i);
        if (close != std::string::npos) {
          i = close;
          continue;
        }
      }
      shown += line[i];
    }
    text += shown + "\n";
  }
  return text;
}

// Only whole copies are added: 10 bytes of text with 25 wanted give 30. Empty text returns empty,
// as the loop would otherwise not end.
std::string LongText(const std::string& text, size_t bytes) {
  std::string longText;
  while (!text.empty() && longText.size() < bytes) longText += text;
  return longText;
}

std::string LastShownLine(const std::string& text, int rows) {
  std::istringstream in(text);
  std::string line;
  std::string last;
  for (int row = 0; row < rows - 1 && std::getline(in, line); ++row) {
    size_t end = line.find_last_not_of(' ');
    size_t begin = line.find_first_not_of(' ');
    // A blank line leaves the earlier candidate in place.
    if (end != std::string::npos) last = line.substr(begin, end - begin + 1);
  }
  return last;
}

}  // namespace txbench
