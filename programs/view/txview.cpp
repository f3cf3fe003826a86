/*
 * Reads the command tail, opens the file it names and answers in one of two ways: lines on
 * standard output for a list or a search, or full-screen viewing. Viewing alternates between the
 * viewer routine, which shows screens until one of the reader's keys ends it, and AfterViewing,
 * which acts on that key and gives the next screen, 0 to quit. Reading carries the word, link and
 * history from one round to the next. The DOS screen and cursor are saved before the first drawing
 * and put back at the end.
 */
#include "programs/view/txview.hpp"

#include <string_view>

#include "helpfile/dos_files.hpp"
#include "pc/core/control_characters.hpp"
#include "programs/view/opened_help.hpp"
#include "programs/view/reading.hpp"
#include "programs/view/request.hpp"
#include "programs/view/shell_output.hpp"
#include "programs/view/view_menu.hpp"
#include "programs/view/view_screen.hpp"
#include "screen/kit.hpp"
#include "screen/program.hpp"
#include "viewer/tx_view_ovr.hpp"
#include "viewer/view_routine.hpp"

namespace view {

namespace {

// The program's data: the viewer routine's transfer area, the output line,
// and the large transfer area of the catalogue's reads (below the 1 KB stack).
constexpr uint16_t kRoutineTransferAt = 0x0000;
constexpr uint16_t kRoutineTransferSize = 0x0200;
constexpr uint16_t kLineAt = 0x0200;
constexpr uint16_t kLineCapacity = 0x0200;
// The three areas lie end to end, so one that grows must move those after it; this one ends at
// 0xF400, within the 64 KB that dataParagraphs asks for.
constexpr uint16_t kReadTransferAt = 0x0400;
constexpr uint16_t kReadTransferSize = 0xF000;

// Bit 5 of the cursor's start line, the high byte of the shape, hides the cursor in the BIOS's
// terms.
constexpr uint16_t kCursorOff = 0x2000;

// Shows screens with the routine, and between them what their keys ask
// for, until the menu says quit.
void ViewUntilQuit(pc::Machine& machine, const pc::ProcessInfo& process, const std::string& file,
                   OpenedHelp& opened, bool mono) {
  screen::Kit kit(machine, process.dataSeg);
  // Detection can only turn mono on: on a colour monitor /B still holds.
  if (screen::isMonochrome(kit.DetectMonitor())) mono = true;
  const viewer::ColourOverrides colours = mono ? viewer::kMonochromeColours : viewer::kOwnColours;
  // Cursor and screen must be taken before drawBackground overwrites them.
  screen::CursorState dosCursor = kit.GetCursor();
  screen::RectBuffer dosScreen(screen::rectCells(1, 1, kScreenRows, kScreenColumns));
  kit.SaveRect(1, 1, kScreenRows, kScreenColumns, dosScreen);
  ViewScreen own(kit, mono);
  const bool mouse = kit.MouseInit() != 0;

  viewer::RoutineHost host{machine, kit,
                           {.transfer = {kRoutineTransferAt, process.dataSeg},
                            .transferSize = kRoutineTransferSize,
                            .criticalHandler = {0x0000, process.codeSeg}}};
  own.drawBackground();
  Reading reading;
  for (int screen = opened.screen; screen != 0;) {
    own.drawBackground();
    kit.SetCursorShape(static_cast<uint16_t>(screen::cursorShape(dosCursor) | kCursorOff));
    if (mouse) kit.MouseShow();
    // The word is marked only when the viewing starts on the screen the last search found.
    std::string_view marked = screen == reading.foundOn ? std::string_view(reading.word) : std::string_view();
    // Takes in the link and history to start with, and brings back the key, screen, link and
    // history the viewing ended with for AfterViewing.
    viewer::ReaderKeys reader{
        .leaving = kReaderKeys, .marked = marked, .selected = reading.selected, .history = reading.history};
    // The viewer routine with the mouse, as TxViewOvrM, and TXVIEW's own keys.
    int16_t erFlag = viewer::ViewRoutine(host, viewer::kRoutineMouseOptions,
                                         {file, static_cast<int16_t>(screen), 0, colours, &reader});
    // The pointer stays off while AfterViewing draws its windows, and comes back with the next
    // viewing.
    if (mouse) kit.MouseHide();
    // Leaves only the loop, so that the DOS screen is still restored below.
    if (erFlag != 0) break;  // the file changed under the program; the menu would offer nothing
    screen = AfterViewing(own, opened.catalog, reader, reading);
  }
  kit.RestoreRect(1, 1, kScreenRows, kScreenColumns, dosScreen);
  kit.SetCursor(dosCursor);
}

// What the request asks of the file opened: a list, a search, or viewing.
int Answer(pc::Machine& machine, const pc::ProcessInfo& process, const Request& request, OpenedHelp& opened,
           ShellOutput& out) {
  // For messages only; the viewer routine is given request.file as it stands.
  const std::string file = pc::controlsSpelledOut(request.file);
  if (!opened.problem.empty()) {
    out.line(file + " " + opened.problem);
    return kExitBadFile;
  }
  if (request.mode != Mode::View) {
    int status = request.mode == Mode::List ? out.list(opened.catalog) : out.search(opened.catalog, request.phrase);
    // Asked after the output, because the catalogue reads the file while it is listed or searched:
    // lines already written stay, but the exit code becomes 2.
    if (std::string problem = ReadProblem(opened.catalog); !problem.empty()) {
      out.line(file + " " + problem);
      return kExitBadFile;
    }
    return status;
  }
  if (!opened.screenProblem.empty()) {
    out.line(file + ": " + opened.screenProblem);
    return kExitNotFound;
  }
  ViewUntilQuit(machine, process, request.file, opened, request.mono);
  return kExitFound;
}

}  // namespace

int TxView::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  // Made before the tail is read, so that a bad tail can be reported without opening a file.
  ShellOutput out(machine, {kLineAt, process.dataSeg}, kLineCapacity);
  Request request = ParseRequest(screen::UpperCommandTail(machine, process.psp));
  if (!request.error.empty()) {
    out.line("TXVIEW: " + request.error + "; TXVIEW FILE [SCREEN] [/B], /L FILE or /S FILE WORD");
    return kExitBadFile;
  }
  // Declared before opened, whose catalogue goes on reading through it, so that it is also
  // destroyed after it.
  helpfile::DosFiles files(machine, {.transfer = {kReadTransferAt, process.dataSeg},
                                     .transferSize = kReadTransferSize,
                                     .criticalHandler = {0x0000, process.codeSeg}});
  // A list or search covers all screens, so an empty screen skips the look-up.
  OpenedHelp opened = OpenHelp(files, request.file, request.mode == Mode::View ? request.screen : "");
  int status = Answer(machine, process, request, opened, out);
  // Answer returns here after a failure too, so the file is closed on each path that opened it.
  CloseHelp(files, opened);
  return status;
}

}  // namespace view
