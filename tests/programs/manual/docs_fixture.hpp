#pragma once
// TXDOCS on a booted PC: a manual built in memory and bound behind a small
// program image as T:\TXDOCS, run with a key script; the screen, what was
// printed and how the run ended are kept for the test.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "tests/support/host_folder.hpp"
#include "tools/txmanual/manual_image.hpp"

namespace txdocstest {

constexpr size_t kProgramSize = 1000;

// A page of lines as they show; stored in the manual's encoding.
txmanual::StoredPage StoredLines(const std::vector<std::string>& lines);
// Pages whose lines read "P<page> L<line>", every page of the same length.
std::vector<txmanual::StoredPage> NumberedPages(int pages, int lines);
// A 1000-byte program image with the pages bound behind it.
std::vector<uint8_t> BoundManual(const std::vector<txmanual::StoredPage>& pages,
                                 const std::string& title = "Test Manual");

// Takes what reaches a printer; refuses it while notReady, or for the first
// `failures` writes.
class TestPrinter : public pc::PrinterPort {
 public:
  bool write(std::span<const uint8_t> bytes) override;
  std::string output;
  int failures = 0;
  bool notReady = false;
};

class DocsMachine {
 public:
  DocsMachine();
  pc::Machine& machine() { return *machine_; }
  pc::Dos& dos() { return machine_->dos(); }
  const txtest::HostFolder& folder() const { return folder_; }

  void bind(const std::vector<uint8_t>& file) { folder_.write("TXDOCS", file); }
  void bind(const std::vector<txmanual::StoredPage>& pages) { bind(BoundManual(pages)); }
  // Runs TXDOCS with the key script; false when the script was used up while
  // it still waited (the screen then shows where it waited).
  bool run(const std::string& keys);
  // Runs a body of code as a program of the machine.
  void runBody(const std::function<void(pc::Machine&, const pc::ProcessInfo&)>& body);

  int exitCode() const { return exitCode_; }
  std::string standardOutput() { return dos().takeStandardOutput(); }
  // Row 1 to 25 of the displayed screen as code page 437 bytes.
  std::string row(int r) const;
  // From (r, c), count characters.
  std::string text(int r, int c, int count) const { return row(r).substr(static_cast<size_t>(c - 1), static_cast<size_t>(count)); }
  int attribute(int r, int c) const;
  int cursorRow() const;     // 1-based
  int cursorColumn() const;  // 1-based
  std::string file(const std::string& name) const;

 private:
  std::unique_ptr<pc::Machine> machine_;
  txtest::HostFolder folder_;
  int exitCode_ = -1;
};

// The script that leads from the title screen through the menu into the pager.
constexpr const char* kIntoPager = "Enter 1 ";
// A printed line as it reaches the output.
inline std::string Crlf(const std::string& line) { return line + "\r\n"; }
inline const std::string kFormFeedLine = "\f\r\n";

}  // namespace txdocstest
