/*
 * Builds one output line in a fixed order: place the text, replace characters, cut trailing
 * blanks.
 */
#include "programs/manual/print_line.hpp"

#include <algorithm>
#include <array>

namespace manual {

namespace {

constexpr std::array<uint8_t, 9> kVerticals{176, 177, 178, 179, 186, 219, 220, 221, 222};

}  // namespace

uint8_t AsciiReplacement(uint8_t c) {
  if (c < 128) return c;
  if (std::find(kVerticals.begin(), kVerticals.end(), c) != kVerticals.end()) return '|';
  if (c == 196) return '-';
  if (c == 205 || c == 240) return '=';
  // Accented letters end up here too.
  return '+';
}

std::string OutputLine(std::string_view pageLine, int leftMargin, bool ascii) {
  std::string work(kPrintWidth, ' ');
  if (leftMargin >= 1 && leftMargin <= kPrintWidth) {
    size_t at = static_cast<size_t>(leftMargin - 1);
    // At margin 100 only 128 - 99 = 29 characters fit; the rest is cut.
    work.replace(at, std::min(pageLine.size(), work.size() - at), pageLine.substr(0, work.size() - at));
  }
  if (ascii) {
    for (char& c : work) c = static_cast<char>(AsciiReplacement(static_cast<uint8_t>(c)));
  }
  // On an all-blank line the search gives npos, and npos + 1 is 0, so everything is erased.
  work.erase(work.find_last_not_of(' ') + 1);
  return work;
}

}  // namespace manual
