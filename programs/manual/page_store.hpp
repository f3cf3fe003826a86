#pragma once
// The PageStore: 128 display lines of 80 characters in two page slots, lines
// 1-64 and 65-128. Line 64 of each slot is a row of equals signs that follows
// every page shown in the slot; nothing writes it after set-up.
#include <array>
#include <string>
#include <string_view>

namespace manual {

constexpr int kLineWidth = 80;
constexpr int kSlotLines = 64;
constexpr int kStoreLines = 2 * kSlotLines;

class PageStore {
 public:
  PageStore();

  // Line 1 to 128.
  const std::string& line(int number) const { return lines_[static_cast<size_t>(number - 1)]; }
  // Line 1 to 63 of slot 1 or 2, cut or padded with blanks to 80 characters.
  void setSlotLine(int slot, int line, std::string_view text);
  // Lines 1 to 63 of one slot into the other.
  void copySlot(int from, int to);

  // The page each slot holds, 0 for none.
  int pageHeld(int slot) const { return held_[static_cast<size_t>(slot - 1)]; }
  void setPageHeld(int slot, int page) { held_[static_cast<size_t>(slot - 1)] = page; }

 private:
  static int firstLine(int slot) { return (slot - 1) * kSlotLines + 1; }

  std::array<std::string, kStoreLines> lines_;
  std::array<int, 2> held_{};
};

}  // namespace manual
