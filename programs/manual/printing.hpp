#pragma once
// Printing the manual: the dialog that asks for the output, the character
// set, the left margin and the page range, and the print loop that writes the
// pages as text lines ending in CR LF, a form feed after each page.
#include <cstdint>
#include <string>
#include <string_view>

#include "programs/manual/dos_services.hpp"
#include "programs/manual/manual_file.hpp"
#include "programs/manual/page_store.hpp"
#include "programs/manual/screen_parts.hpp"

namespace manual {

struct PrintSettings {
  std::string outputName;  // a DOS device or file name
  bool ascii = false;      // box and block characters printed as ASCII ones
  int leftMargin = 1;
  int firstPage = 0;
  int lastPage = 0;
};

class Printing {
 public:
  Printing(DocsScreen& screen, Manual& manual, PageStore& store, DosServices& dos)
      : screen_(screen), manual_(manual), store_(store), dos_(dos) {}

  // The dialog, then the print loop when the user confirmed a sound page range.
  void run();

 private:
  // False when the user left the dialog with Esc.
  bool askSettings(PrintSettings& settings);
  void print(const PrintSettings& settings);
  void printPage(int page, const PrintSettings& settings);
  // Writes one line and CR LF, offering a retry while the write fails; sets
  // stopped_ when the user gives up.
  void emit(std::string_view text);
  bool writeLine(std::string_view text);

  DocsScreen& screen_;
  Manual& manual_;
  PageStore& store_;
  DosServices& dos_;
  std::string outputName_;
  int16_t output_ = kNoHandle;
  bool stopped_ = false;
};

}  // namespace manual
