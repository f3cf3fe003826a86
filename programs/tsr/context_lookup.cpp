/*
 * Turns the cursor position into a help screen number. ContextScreen reads the cursor's row,
 * WordAt cuts out the word, and ScreenNamed looks it up; screen 1 is the answer whenever a step
 * finds nothing.
 */
#include "programs/tsr/context_lookup.hpp"

#include <algorithm>

#include "helpfile/name_lookup.hpp"

namespace tsr {

namespace {

constexpr int16_t kFirstScreen = 1;
constexpr int kActivePage = -1;

bool IsDelimiter(char c) { return kDelimiters.find(c) != std::string_view::npos; }

bool IsPadding(char c) { return c == ' ' || c == '\0'; }

}  // namespace

std::string WordAt(std::string_view line, int column) {
  // Columns count from 1 and are not checked against the view, so line must hold at least 80
  // characters.
  auto at = [&line](int c) { return line[static_cast<size_t>(c - 1)]; };
  int c = std::clamp(column, 1, kLineColumns);
  int start = c > 1 && IsDelimiter(at(c)) ? c - 1 : c;
  int left = start;
  while (left > 1 && !IsDelimiter(at(left))) --left;
  int right = start;
  while (right < kLineColumns && !IsDelimiter(at(right))) ++right;
  // left and right stand on the characters around the word. For " FOO BAR" and column 2 they end
  // at 1 and 5, and the three characters between give "FOO"; two delimiters side by side leave
  // nothing.
  if (left + 1 >= right) return {};

  std::string word(line.substr(static_cast<size_t>(left), static_cast<size_t>(right - left - 1)));
  for (char& ch : word)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  size_t first = 0;
  while (first < word.size() && IsPadding(word[first])) ++first;
  size_t end = word.size();
  while (end > first && IsPadding(word[end - 1])) --end;
  return word.substr(first, end - first);
}

int16_t ScreenNamed(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                    std::string_view word) {
  int16_t screen = helpfile::FindScreenNamed(files, handle, header, word);
  return screen != 0 ? screen : kFirstScreen;
}

int16_t ContextScreen(screen::Kit& kit, helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header) {
  screen::CursorState cursor = kit.GetCursor();
  std::string line(kLineColumns, ' ');
  kit.ReadScreenText(screen::cursorRow(cursor), 1, line, kActivePage);
  std::string word = WordAt(line, screen::cursorColumn(cursor));
  // An empty word skips the search in the file.
  if (word.empty()) return kFirstScreen;
  return ScreenNamed(files, handle, header, word);
}

}  // namespace tsr
