/*
 * Ties each rendition to its curses attribute and terminfo names in one table, searched in order.
 */
#include "host/renditions.hpp"

#include <curses.h>

namespace host {

const std::array<RenditionKind, kRenditionCount>& renditionKinds() {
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
  // The search stops at the last entry without comparing it, keeping the index inside the table.
  size_t index = 0;
  while (index + 1 < kinds.size() && kinds[index].rendition != rendition) ++index;
  return index;
}

}  // namespace host
