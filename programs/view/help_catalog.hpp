#pragma once
// A help file as the views that look at every screen see it: the names in
// the name index's order, and each screen's text lines as its window shows
// them (link texts written in). The bytes are read as they are asked for,
// through a few blocks kept of the open file, so that a file of 32,767
// screens is listed or searched in a fraction of a second and in the same
// memory as a small one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpfile/dos_files.hpp"
#include "helpfile/records.hpp"
#include "programs/view/file_blocks.hpp"

namespace view {

class HelpCatalog {
 public:
  // The help data of the file open on handle, from the trailer's headerPos
  // (a bound program) or from its start to its end; files must outlive the
  // catalogue and the handle stay open. error: 0 or the file error number of
  // the first failed operation.
  static HelpCatalog Read(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                          int16_t& error);

  int screenCount() const { return screenCount_; }
  // screen from 1 to screenCount.
  std::string name(int screen);
  // Every screen once, in the order of the name index; screens the index
  // misses follow in their own order.
  std::vector<int> nameOrder();
  // The first line that is not blank, without leading blanks; empty when
  // the screen has none.
  std::string firstTextLine(int screen);
  // The number (from 1) and text of the first of the screen's lines, as
  // its window shows them with trailing blanks cut, that `wanted` holds
  // for; no value when none does. Lines are composed one by one until then.
  std::optional<std::pair<int, std::string>> firstLineWhere(int screen,
                                                             const std::function<bool(std::string_view)>& wanted);
  // 0, or the file error number of the first read that failed.
  int16_t readError() const { return blocks_.error(); }

 private:
  struct Record;  // where a screen's parts lie

  template <typename Decoded>
  Decoded decodeAt(uint32_t position);
  std::string textAt(uint32_t position, size_t count);
  Record recordOf(int screen);
  void composeLine(const Record& record, int line, uint32_t at, std::string& composed);

  helpfile::FileHeader header_{};
  int screenCount_ = 0;
  FileBlocks blocks_{};
};

}  // namespace view
