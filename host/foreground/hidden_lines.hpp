#pragma once
// Lines a screen never shows: libvterm moves its whole screen for every line
// that scrolls, so of a long run of plain lines (printable characters, each
// line ended by CR LF) only the last ones that can still show are to be fed
// to it.
#include <cstddef>
#include <utility>

namespace foreground {

// The part of bytes that can be left out: whole plain lines, each ended by
// CR LF, followed by at least `keep` more plain lines; [begin, end), empty
// when there is none.
std::pair<size_t, size_t> HiddenLines(const char* bytes, size_t size, int keep);

}  // namespace foreground
