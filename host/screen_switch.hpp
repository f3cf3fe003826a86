#pragma once
// Who writes to the terminal: the painter (held here), from video memory, or
// a Linux program as the foreground, whose own bytes go out as they are while
// the PC screen is its own. Its bytes can show only where the terminal has its
// screen's size exactly (they wrap, erase and scroll in a terminal of that
// size) and shows 256 colours (they are an xterm's); elsewhere the painter
// shows the mirrored video memory. When a resident program draws over the
// child, the painter takes what the child showed as its last frame and
// paints only the cells that differ; when the screen is the child's again,
// the child repaints the rows the painter touched and puts its own state
// back (see child_screen.hpp).
#include <string>
#include <vector>

#include "host/child_screen.hpp"
#include "host/paint/painter.hpp"

namespace host {

class ScreenSwitch {
 public:
  ScreenSwitch(const TerminalCapabilities& caps, bool monochromeAdapter)
      : painter_(caps, monochromeAdapter), caps_(caps) {}

  ScreenPainter& painter() { return painter_; }

  // A child (null: none any more). When the terminal showed the child's
  // screen, `out` gets what leaves it to the painter, who takes the mirrored
  // screen as the terminal's (the child's last look stays until painted over).
  void attach(ChildScreen* child, TerminalSize size, std::string& out);
  ChildScreen* child() const { return child_; }
  // Appends what brings the terminal of `size` up to date with `screen`;
  // the cells the painter changed.
  int paint(const pc::TextScreen& screen, TerminalSize size, std::string& out);
  // The terminal's contents are no longer known.
  void forget();

  // Whether the PC screen is the child's (no resident program draws on it).
  bool childOwns(const pc::TextScreen& screen) const;
  // Whether the next paint gives the terminal back to the child: a resident
  // program drew over it and is gone.
  bool givesBack(const pc::TextScreen& screen) const { return shown_ == Shown::Covered && childOwns(screen); }
  // Whether the child's bytes can go to a terminal of this size.
  bool passesThrough(const pc::TextScreen& screen, TerminalSize size) const;

 private:
  enum class Shown { Unknown, Child, Covered, Painted };
  int paintOver(const pc::TextScreen& screen, TerminalSize size, std::string& out);

  ScreenPainter painter_;
  const TerminalCapabilities& caps_;
  ChildScreen* child_ = nullptr;
  Shown shown_ = Shown::Unknown;
  std::vector<bool> touched_;  // rows the painter wrote over the child's screen
};

}  // namespace host
