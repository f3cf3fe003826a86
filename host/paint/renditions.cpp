/*
 * Keeps the table of renditions, built on the first call and shared by reference afterwards, and
 * finds a row in it.
 */
#include "host/paint/renditions.hpp"

#include <curses.h>

namespace host {

const std::array<RenditionKind, kRenditionCount>& renditionKinds() {
  // Capabilities are stored by the same index, and a null off leaves that string empty.
  static const std::array<RenditionKind, kRenditionCount> kinds{{
      {kBold, A_BOLD, 32, "bold", nullptr},
      {kBlink, A_BLINK, 8, "blink", nullptr},
      {kUnderline, A_UNDERLINE, 2, "smul", "rmul"},
      {kReverse, A_REVERSE, 4, "rev", nullptr},
  }};
  return kinds;
}

size_t renditionIndex(Rendition rendition) {
  const auto& kinds = renditionKinds();
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].rendition == rendition) return i;
  return 0;  // not reached: every rendition has its row
}

}  // namespace host
