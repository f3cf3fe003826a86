#pragma once
// A help file held whole in the program's memory, for the views that look at
// every screen at once: the names in the name index's order, and each
// screen's text lines as its window shows them (link texts written in). The
// bytes are read through DOS in large pieces, so that a file of 32,767
// screens is read and searched in a fraction of a second.
#include <cstdint>
#include <string>
#include <vector>

#include "helpfile/dos_files.hpp"
#include "helpfile/records.hpp"

namespace view {

class HelpCatalog {
 public:
  // Reads the help data of the open file from the trailer's headerPos (a
  // bound program) or from its start to its end. error: 0 or the file error
  // number of the first failed operation.
  static HelpCatalog Read(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                          int16_t& error);

  int screenCount() const { return static_cast<int>(names_.size()); }
  // screen from 1 to screenCount.
  const std::string& name(int screen) const { return names_[static_cast<size_t>(screen - 1)]; }
  // Every screen once, in the order of the name index; screens the index
  // misses follow in their own order.
  const std::vector<int>& nameOrder() const { return nameOrder_; }
  // The text lines as the window shows them, trailing blanks cut.
  std::vector<std::string> textLines(int screen) const;
  // The first line that is not blank, without leading blanks; empty when
  // the screen has none.
  std::string firstTextLine(int screen) const;

 private:
  // Bytes at an absolute file position; zeros for those past the data.
  std::vector<uint8_t> bytesAt(uint32_t position, size_t count) const;
  std::string textAt(uint32_t position, size_t count) const;
  void readNames();
  void readNameOrder();

  helpfile::FileHeader header_;
  uint32_t base_ = 0;  // the file position of bytes_[0]
  std::vector<uint8_t> bytes_;
  std::vector<std::string> names_;
  std::vector<int> nameOrder_;
};

}  // namespace view
