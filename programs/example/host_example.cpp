/*
 * Runs a small host screen around the viewer routine and checks that the routine leaves it
 * unchanged. main saves the DOS screen and cursor, draws its own screen and waits for keys. Each
 * F1 takes a copy of cells and cursor before and after the call, and the comparison goes to the
 * status line. Esc leaves the loop, and the DOS screen and cursor are put back.
 */
#include "programs/example/host_example.hpp"

#include <string_view>

#include "screen/key_codes.hpp"
#include "screen/kit.hpp"
#include "screen/program.hpp"
#include "viewer/tx_view_ovr.hpp"

namespace example {

namespace {

using screen::kEsc;
using screen::kF1;

constexpr int kScreenAttr = 0x1F;
constexpr int kTitleAttr = 0x1E;
constexpr int kStatusAttr = 0x70;
constexpr std::string_view kDefaultHelp = "TARVIX.HLP";

std::string HelpFileName(pc::Machine& machine, const pc::ProcessInfo& process) {
  std::string tail = screen::UpperCommandTail(machine, process.psp);
  size_t first = tail.find_first_not_of(' ');
  // A tail of blanks only also selects the default. Otherwise just the outer blanks go, so
  // everything between them, inner blanks included, is one name.
  if (first == std::string::npos) return std::string(kDefaultHelp);
  size_t last = tail.find_last_not_of(' ');
  return tail.substr(first, last - first + 1);
}

void DrawOwnScreen(screen::Kit& kit, const std::string& helpFile) {
  kit.FillRect(1, 1, 25, 80, kScreenAttr, -1);
  kit.DrawBox(1, 1, 23, 80, 2, kScreenAttr, -1);
  kit.PrintAt(" Tarvix example host program ", 1, 26, kTitleAttr);
  kit.PrintAt("This is the host program's own screen. The viewer routine draws its", 4, 5, kScreenAttr);
  kit.PrintAt("windows over it and puts it back, cell for cell, when you press Esc.", 5, 5, kScreenAttr);
  kit.PrintAt("F1   help from " + helpFile, 8, 5, kScreenAttr);
  kit.PrintAt("Esc  end the program", 9, 5, kScreenAttr);
  kit.PrintAt("The cursor stands here:", 12, 5, kScreenAttr);
  // The text fills columns 5 to 27, so the cursor stands one blank behind it.
  kit.MoveCursor(12, 29);
}

void ShowStatus(screen::Kit& kit, std::string_view text) {
  kit.FillRect(25, 1, 25, 80, kStatusAttr, -1);
  kit.PrintAt(text, 25, 2, kStatusAttr);
}

std::string Outcome(int16_t erFlag, bool screenBack, bool cursorBack) {
  // An error is reported first, and the two comparison results are then left out of the message.
  if (erFlag != 0) return "The viewer routine returned error " + std::to_string(erFlag) + "; nothing was shown.";
  std::string back = screenBack && cursorBack ? "came back exactly" : "did NOT come back as they were";
  return "Help closed (ErFlag 0): this screen and its cursor " + back + ".";
}

screen::KeyCode WaitForKey(screen::Kit& kit) {
  // Key code 0 means that no key has come yet, so the loop asks again.
  screen::KeyCode key = 0;
  while (key == 0) key = kit.ReadKey();
  return key;
}

}  // namespace

int HostExample::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  screen::Kit kit(machine, process.dataSeg);
  const std::string helpFile = HelpFileName(machine, process);
  screen::CursorState dosCursor = kit.GetCursor();
  // This must be filled before DrawOwnScreen overwrites the cells; its size also serves for the
  // before and after copies.
  screen::RectBuffer dosScreen(screen::rectCells(1, 1, 25, 80));
  kit.SaveRect(1, 1, 25, 80, dosScreen);

  DrawOwnScreen(kit, helpFile);
  ShowStatus(kit, "Press F1 for help.");
  if (kit.MouseInit() != 0) kit.MouseShow();
  // The routine's file operations work in the first 200h bytes of this
  // program's data and place their critical-error handler at its code's start.
  viewer::RoutineHost host{machine, kit, {{0x0000, process.dataSeg}, 0x200, {0x0000, process.codeSeg}}};

  for (screen::KeyCode key = WaitForKey(kit); key != kEsc; key = WaitForKey(kit)) {
    if (key != kF1) continue;
    screen::RectBuffer before(dosScreen.size());
    // Taken anew on each F1, because the status line in row 25 may have changed since the last
    // call.
    kit.SaveRect(1, 1, 25, 80, before);
    screen::CursorState cursorBefore = kit.GetCursor();
    const int16_t screen = 1, posFlag = 0, ownColour = -1;
    // Reset for each call, so an error from an earlier F1 is not reported again.
    int16_t erFlag = 0;
    viewer::TxViewOvrM(host, helpFile, screen, erFlag, posFlag, ownColour, ownColour, ownColour);
    screen::RectBuffer after(dosScreen.size());
    kit.SaveRect(1, 1, 25, 80, after);
    // Both checks are made on the state before ShowStatus rewrites row 25, which would otherwise
    // show up as a difference.
    bool cursorBack = kit.GetCursor() == cursorBefore;
    kit.MouseHide();  // the status line is written past the kit's mouse-aware primitives
    ShowStatus(kit, Outcome(erFlag, after == before, cursorBack));
    kit.MouseShow();
  }

  kit.MouseHide();
  kit.RestoreRect(1, 1, 25, 80, dosScreen);
  kit.SetCursor(dosCursor);
  return 0;
}

}  // namespace example
