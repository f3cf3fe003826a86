#pragma once
// A foreground program with a terminal screen of its own (a Linux program in
// a pseudo-terminal of the real terminal's size, host/foreground/) and the
// terminal host it shows in. In a terminal the child's own bytes go out as
// they are while the PC screen is the child's (video memory holds what the
// child's mirror last wrote, a window of the child's screen); when
// a resident program draws over it, the painter paints the cells that
// differ; when the screen is the child's again, the child's terminal model
// repaints what the painter touched and puts back its pen, character sets,
// modes and cursor.
#include <string>
#include <vector>

#include "host/input/mouse_reports.hpp"
#include "host/paint/terminal_size.hpp"
#include "pc/bios/bios.hpp"

namespace pc {
class Machine;
}

namespace host {

// A cell of a screen, 0-based.
struct ScreenSpot {
  int row = 0;
  int column = 0;
  bool operator==(const ScreenSpot&) const = default;
};

class ChildScreen {
 public:
  virtual ~ChildScreen() = default;

  // The cells and cursor its mirror last wrote into video memory.
  virtual const pc::TextScreen& mirrored() const = 0;
  // Its whole screen as the mirror has it in PC cells, with its cursor, and
  // the top left cell on it of the window the mirror wrote into video
  // memory. A child of the text screen's size is the mirrored screen itself.
  virtual const pc::TextScreen& whole() const { return mirrored(); }
  virtual ScreenSpot window() const { return {}; }
  // The size of its terminal; a new one when the real terminal was resized
  // (the child is told, as a terminal resized tells it).
  virtual TerminalSize size() const { return {mirrored().rows, mirrored().columns}; }
  virtual void resize(TerminalSize) {}
  // Its output since the last call, as the terminal is to get it; taking it
  // clears it.
  virtual std::string takeOutput() = 0;
  // The output not taken is not to be shown: the rows it changed are
  // repainted with the next giveBack.
  virtual void dropOutput() = 0;
  // Appends what leaves the terminal as the painter writes to it, and as
  // the host has it when the child ends: renditions off, ASCII shifted in,
  // insertion, origin and new line modes, the scrolling region, reverse
  // screen and cursor style off, wrapping on.
  virtual void leaveToPainter(std::string& out) = 0;
  // Appends what makes the terminal show the child's screen again: the rows
  // given (one flag a row), those whose output was dropped, then the
  // child's scrolling region, modes, character sets, cursor (a pending wrap
  // included) and pen. Output not taken is in it and is dropped.
  virtual void giveBack(const std::vector<bool>& rows, std::string& out) = 0;

  // The descriptor the child's output comes on: a host that sleeps while
  // the screen is the child's wakes when it is readable.
  virtual int outputDescriptor() const = 0;

  // Ctrl-C typed while a resident program draws over the child: it is the
  // child's, as a terminal's Ctrl-C is the foreground program's whatever is
  // drawn, and goes to it at once (its terminal's interrupt character).
  virtual void interrupt() {}

  // Whether the child asked for mouse reports; a report for it, 0-based on
  // its screen.
  virtual bool wantsMouse() const = 0;
  virtual void mouse(const MouseReport& report) = 0;

  // A key typed that no key of the PC types, as the bytes the terminal
  // sent for it (UTF-8 text, a paste's marks, a key the PC has not).
  virtual void typedWithoutKey(const std::string& bytes) = 0;
};

// The terminal host as a Linux program as the foreground finds it, through
// the machine's input source.
class ChildScreenHost {
 public:
  virtual ~ChildScreenHost() = default;
  // The size a child's terminal starts with: the real terminal's (or more,
  // below the least it is shown in).
  virtual TerminalSize childSize() const = 0;
  // From now on (null: no longer) the foreground is the child's.
  virtual void attach(ChildScreen* screen, pc::Machine& machine) = 0;
  // The child wrote: its output goes out now where the screen is its own.
  virtual void childWrote(pc::Machine& machine) = 0;
  // A program of the PC read the keys over the child (a pop-up): where it
  // has gone, the child's screen shows again at once.
  virtual void keysReadOver(pc::Machine&) {}
  // The child's side has nothing to do: waits, in one wait, until the
  // terminal sends something, the child writes on childOutput, childNews is
  // readable (the child stopped or ended), or a tick that some program
  // waits on is due; the ticks of a longer wait are counted when it ends.
  virtual void waitForChild(pc::Machine& machine, int childOutput, int childNews) = 0;
  // The child stopped itself (Ctrl-Z in it): the run stops too, as the
  // child run directly would, and returns once it is continued, with the
  // child's screen to be shown whole again.
  virtual void childStopped(pc::Machine& machine) = 0;
};

}  // namespace host
