#include "programs/tsr/context_lookup.hpp"

#include <algorithm>

#include "helpfile/screen_reading.hpp"

namespace tsr {

namespace {

constexpr int16_t kFirstScreen = 1;
constexpr int kActivePage = -1;

bool IsDelimiter(char c) { return kDelimiters.find(c) != std::string_view::npos; }

bool IsPadding(char c) { return c == ' ' || c == '\0'; }

}  // namespace

std::string WordAt(std::string_view line, int column) {
  auto at = [&line](int c) { return line[static_cast<size_t>(c - 1)]; };
  int c = std::clamp(column, 1, kLineColumns);
  int start = c > 1 && IsDelimiter(at(c)) ? c - 1 : c;
  int left = start;
  while (left > 1 && !IsDelimiter(at(left))) --left;
  int right = start;
  while (right < kLineColumns && !IsDelimiter(at(right))) ++right;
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

// Every read goes through the help file's handle; a failed read leaves a
// name that simply does not match.
int16_t ScreenNamed(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                    std::string_view word) {
  int low = 1;
  int high = static_cast<int16_t>(header.screenCount);
  while (low <= high) {
    int middle = (low + high) / 2;
    int16_t ignored = 0;
    uint16_t screen = helpfile::ReadNameIndexScreen(files, handle, header, middle, ignored);
    helpfile::ScreenEntry entry = helpfile::ReadScreenEntry(files, handle, header, screen, ignored);
    std::string name = helpfile::ReadScreenName(files, handle, entry, ignored);
    int order = helpfile::CompareScreenNames(name, word);
    if (order == 0) return static_cast<int16_t>(screen);
    if (order > 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return kFirstScreen;
}

int16_t ContextScreen(screen::Kit& kit, helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header) {
  screen::CursorState cursor = kit.GetCursor();
  std::string line(kLineColumns, ' ');
  kit.ReadScreenText(screen::cursorRow(cursor), 1, line, kActivePage);
  std::string word = WordAt(line, screen::cursorColumn(cursor));
  if (word.empty()) return kFirstScreen;
  return ScreenNamed(files, handle, header, word);
}

}  // namespace tsr
