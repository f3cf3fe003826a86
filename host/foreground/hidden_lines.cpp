#include "host/foreground/hidden_lines.hpp"

#include <vector>

namespace foreground {

namespace {

bool PlainByte(unsigned char c) { return (c >= 0x20 && c != 0x7F) || c == '\r' || c == '\n'; }

}  // namespace

std::pair<size_t, size_t> HiddenLines(const char* bytes, size_t size, int keep) {
  size_t runEnd = size;
  while (runEnd > 0) {
    // The last run of plain bytes before runEnd, and its line ends from the back.
    size_t runStart = runEnd;
    while (runStart > 0 && PlainByte(static_cast<unsigned char>(bytes[runStart - 1]))) --runStart;
    std::vector<size_t> lineEnds;  // just past each CR LF, from the back
    for (size_t i = runEnd; i >= runStart + 2; --i)
      if (bytes[i - 1] == '\n' && bytes[i - 2] == '\r') lineEnds.push_back(i);
    if (lineEnds.size() > static_cast<size_t>(keep) + 1) {
      size_t end = lineEnds[static_cast<size_t>(keep)];
      size_t begin = lineEnds.back();
      if (begin < end) return {begin, end};
    }
    runEnd = runStart > 0 ? runStart - 1 : 0;
  }
  return {0, 0};
}

}  // namespace foreground
