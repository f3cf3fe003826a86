#include "programs/tsr/context_lookup.hpp"

#include <algorithm>

#include "helpfile/name_lookup.hpp"

namespace tsr {

namespace {

constexpr int16_t kFirstScreen = 1;
constexpr int kActivePage = -1;

bool IsDelimiter(char c) { return kDelimiters.find(c) != std::string_view::npos; }

bool IsPadding(char c) { return c == ' ' || c == '\0'; }

bool IsPunctuation(char c) { return kPunctuation.find(c) != std::string_view::npos; }

// The word around column of a line of `columns` characters, whose first and
// last characters never belong to it.
std::string WordInside(std::string_view line, int column, int columns) {
  auto at = [&line](int c) { return line[static_cast<size_t>(c - 1)]; };
  int c = std::clamp(column, 1, columns);
  int start = c > 1 && IsDelimiter(at(c)) ? c - 1 : c;
  int left = start;
  while (left > 1 && !IsDelimiter(at(left))) --left;
  int right = start;
  while (right < columns && !IsDelimiter(at(right))) ++right;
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

// The screen named word, or 0; an empty word names none.
int16_t NamedScreen(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                    std::string_view word) {
  return word.empty() ? 0 : helpfile::FindScreenNamed(files, handle, header, word);
}

}  // namespace

std::string WordAt(std::string_view line, int column) { return WordInside(line, column, kLineColumns); }

// Framed by a blank on each side, the line's own first and last columns are
// inside, so the word may reach them.
std::string WordReachingTheEdges(std::string_view line, int column) {
  std::string framed = " " + std::string(line.substr(0, kLineColumns)) + " ";
  return WordInside(framed, std::clamp(column, 1, kLineColumns) + 1, kLineColumns + 2);
}

std::string WithoutPunctuation(std::string_view word) {
  size_t first = 0;
  while (first < word.size() && IsPunctuation(word[first])) ++first;
  size_t end = word.size();
  while (end > first && IsPunctuation(word[end - 1])) --end;
  return std::string(word.substr(first, end - first));
}

int16_t ScreenNamed(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                    std::string_view word) {
  int16_t screen = helpfile::FindScreenNamed(files, handle, header, word);
  return screen != 0 ? screen : kFirstScreen;
}

// Each try only where it reads a different word, so a word found today is
// found as today and one that is not costs at most two more bisections.
int16_t ScreenForWordAt(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                        std::string_view line, int column) {
  std::string word = WordAt(line, column);
  if (int16_t screen = NamedScreen(files, handle, header, word); screen != 0) return screen;
  std::string reaching = WordReachingTheEdges(line, column);
  if (reaching != word)
    if (int16_t screen = NamedScreen(files, handle, header, reaching); screen != 0) return screen;
  std::string bare = WithoutPunctuation(reaching);
  if (bare != reaching)
    if (int16_t screen = NamedScreen(files, handle, header, bare); screen != 0) return screen;
  return kFirstScreen;
}

int16_t ContextScreen(screen::Kit& kit, helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header) {
  screen::CursorState cursor = kit.GetCursor();
  std::string line(kLineColumns, ' ');
  kit.ReadScreenText(screen::cursorRow(cursor), 1, line, kActivePage);
  return ScreenForWordAt(files, handle, header, line, screen::cursorColumn(cursor));
}

}  // namespace tsr
