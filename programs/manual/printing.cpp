/*
 * Asks for the print settings and sends the chosen pages to a file or device. The page range is
 * checked before the output is created; then each page is loaded into the shared store and its
 * lines are written one by one, a failed write being repeated until it succeeds or the user
 * presses Esc. That key sets stopped_, which ends the line, page and print loops in turn.
 */
#include "programs/manual/printing.hpp"

#include <span>

#include "programs/manual/print_line.hpp"
#include "screen/key_codes.hpp"

namespace manual {

namespace {

using screen::kEsc;

constexpr char kFormFeed = 12;

constexpr const char* kPrinting = "Printing...   Esc to Quit.";
constexpr const char* kWriteError = "ERROR writing to output device.    Return to Retry.  Esc to Quit.";
constexpr const char* kContinue = "Press a key to continue,  Esc-Quit";

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

void Printing::run() {
  PrintSettings settings;
  if (!askSettings(settings)) return;
  // A range that is reversed or outside the manual ends the command without creating any output.
  if (settings.firstPage > 0 && settings.lastPage >= settings.firstPage && settings.lastPage <= manual_.pageCount()) {
    print(settings);
  }
}

bool Printing::askSettings(PrintSettings& settings) {
  screen_.window(6, 16, 20, 64, kWindowColour);
  screen_.frame(6, 16, 8, 64, kWindowColour);
  screen_.writeAt(7, 34, "Print Manual", kKeepColour);
  screen_.writeAt(10, 20, "Device or File Name:", kKeepColour);
  screen_.writeAt(12, 20, "ASCII or IBM Char Set? (A/I)", kKeepColour);
  screen_.writeAt(14, 20, "Left Margin:", kKeepColour);
  screen_.writeAt(17, 20, "First Page:", kKeepColour);
  screen_.writeAt(19, 20, "Last Page:", kKeepColour);

  auto edit = [this](int row, int column, std::string field) {
    screen_.kit().MoveCursor(row, column);
    screen_.kit().EditField(field, kFieldColour);
    return field;
  };
  settings.outputName = WithoutTrailingBlanks(edit(10, 41, "PRN               "));
  std::string set = edit(12, 49, "I");
  // Any answer but I, even a blank, selects ASCII.
  settings.ascii = set != "I" && set != "i";
  settings.leftMargin = ReadNumber(edit(14, 33, "10"));
  // OutputLine would leave every line empty at margin 0.
  if (settings.leftMargin == 0) settings.leftMargin = 1;
  settings.firstPage = ReadNumber(edit(17, 32, "1  "));
  settings.lastPage = ReadNumber(edit(19, 31, NumberField(manual_.pageCount())));

  screen_.statusLine(kContinue);
  screen_.kit().MoveCursor(25, 37);
  return screen_.waitKey() != kEsc;
}

void Printing::print(const PrintSettings& settings) {
  screen_.statusLine(kPrinting);
  stopped_ = false;
  outputName_ = settings.outputName;
  int16_t error = 0;
  // A failure is not handled here: without a handle the first write fails, and emit then offers
  // the retry.
  output_ = dos_.create(outputName_, error);
  for (int page = settings.firstPage; page <= settings.lastPage && !stopped_; ++page) printPage(page, settings);
  dos_.close(output_);
  output_ = kNoHandle;
}

// Page lines go through slot 1, so the pager reloads what it shows next.
void Printing::printPage(int page, const PrintSettings& settings) {
  manual_.LoadPage(page, 1, store_);
  store_.setPageHeld(1, 0);
  store_.setPageHeld(2, 0);
  // Only the page's own lines are printed, not the blank ones that fill up the slot.
  int lines = manual_.page(page).lineCount;
  for (int i = 1; i <= lines; ++i) {
    if (screen_.kit().ReadKey() == kEsc) stopped_ = true;
    if (stopped_) return;
    emit(OutputLine(store_.line(i), settings.leftMargin, settings.ascii));
    if (stopped_) return;
  }
  // Sent after each complete page; a stopped page returns before it.
  emit(std::string(1, kFormFeed));
}

void Printing::emit(std::string_view text) {
  // A retry sends the whole text again, since writeLine does not tell how far it got.
  while (!writeLine(text)) {
    screen_.statusLine(kWriteError);
    screen_.beep();
    if (screen_.waitKey() == kEsc) stopped_ = true;
    screen_.statusLine(kPrinting);
    if (stopped_) return;
    // Only a missing output is created again; doing so with an open file would empty what has been
    // printed so far.
    if (output_ == kNoHandle) {
      int16_t error = 0;
      output_ = dos_.create(outputName_, error);
    }
  }
}

// The characters in one write (none for an empty line), then CR LF in another.
bool Printing::writeLine(std::string_view text) {
  if (!text.empty() && !dos_.write(output_, Bytes(text))) return false;
  return dos_.write(output_, Bytes("\r\n"));
}

}  // namespace manual
