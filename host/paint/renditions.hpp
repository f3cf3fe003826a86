#pragma once
// The renditions a pen has besides its colours, and what stands for each in
// the three vocabularies the host meets: curses' video attributes (those the
// colour mapping gives), the bits of terminfo's ncv number and the terminfo
// capabilities that turn it on and off. Every mapping of a rendition from
// one to another reads this one table.
#include <array>
#include <cstddef>
#include <cstdint>

namespace host {

enum Rendition : uint8_t { kBold = 1, kBlink = 2, kUnderline = 4, kReverse = 8 };

struct RenditionKind {
  Rendition rendition;
  unsigned cursesAttribute;  // A_BOLD, A_BLINK ...
  int noColourBit;           // its bit in ncv: the terminal cannot show it with colours
  const char* on;            // the capability that turns it on
  const char* off;           // the one that turns it off alone; null where only sgr0 does
};

constexpr size_t kRenditionCount = 4;

// Every rendition, in the order the painter turns them on.
const std::array<RenditionKind, kRenditionCount>& renditionKinds();

// Where a rendition stands in renditionKinds().
size_t renditionIndex(Rendition rendition);

}  // namespace host
