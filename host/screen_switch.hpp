#pragma once
// Who writes to the terminal: the painter (held here), from video memory, or
// a Linux program as the foreground, whose own bytes go out as they are while
// the PC screen is its own. The child's terminal has the real terminal's
// size (it follows each resize), and video memory is a window of its screen
// (child_screen.hpp). Its bytes go out where the terminal shows 256 colours
// (they are an xterm's) and is at least 80 x 24; with fewer colours the
// painter shows the child's screen as the mirror has it, in the PC's 16
// colours; a smaller terminal shows the too-small message while the child
// goes on. When a resident program draws over the child, the painter takes
// what the child showed as its last frame and paints only the cells that
// differ, video memory laid over the window it shows; when the screen is
// the child's again, the child repaints the rows the painter touched and
// puts its own state back (see child_screen.hpp).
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
  // screen, `out` gets what leaves it to the painter, who takes the child's
  // screen as the terminal's (the child's last look stays until painted over).
  void attach(ChildScreen* child, TerminalSize size, std::string& out);
  ChildScreen* child() const { return child_; }
  // Appends what brings the terminal of `size` up to date with `screen`;
  // the cells the painter changed. A child whose terminal has not the size
  // is given it first.
  int paint(const pc::TextScreen& screen, TerminalSize size, std::string& out);
  // The terminal's contents are no longer known.
  void forget();

  // A line of text (the hot keys of a resident program) said on the last
  // row over the next child's screen once it shows, until the child first
  // writes or the screen is drawn otherwise; the child's output then finds
  // the terminal as it left it.
  void sayOverNextChild(std::string line) { notice_ = std::move(line); }

  // Whether the PC screen is the child's (no resident program draws on it).
  bool childOwns(const pc::TextScreen& screen) const;
  // Whether the next paint gives the terminal back to the child: a resident
  // program drew over it and is gone.
  bool givesBack(const pc::TextScreen& screen) const { return childCovered() && childOwns(screen); }
  // A program of the PC draws over the child: only then can the screen be given back.
  bool childCovered() const { return shown_ == Shown::Covered && child_ != nullptr; }
  // Whether the child's bytes can go to a terminal of this size.
  bool passesThrough(TerminalSize size) const;
  // Where the PC screen's top left cell stands on a terminal of that size.
  ScreenSpot pcScreenAt(TerminalSize size) const;

  // The least terminal a child's screen is shown in.
  static constexpr TerminalSize kLeast{24, 80};
  // The size a child's terminal takes in a terminal of `size`: the same,
  // but never less than kLeast (below it nothing of the child shows, and
  // libvterm faults on a screen too narrow for a wide glyph).
  static TerminalSize childSizeIn(TerminalSize size) {
    return {size.rows < kLeast.rows ? kLeast.rows : size.rows, size.columns < kLeast.columns ? kLeast.columns : size.columns};
  }

 private:
  enum class Shown { Unknown, Child, Covered, Painted };
  int paintOver(const pc::TextScreen& screen, TerminalSize size, std::string& out);
  pc::TextScreen overChild(const pc::TextScreen& screen) const;
  void sayNotice(std::string& out);
  void takeNoticeAway(std::string& out);

  ScreenPainter painter_;
  const TerminalCapabilities& caps_;
  ChildScreen* child_ = nullptr;
  Shown shown_ = Shown::Unknown;
  std::vector<bool> touched_;  // rows the painter wrote over the child's screen
  std::string notice_;         // to be said over the next child
  bool noticeShown_ = false;   // on the terminal's last row now
};

}  // namespace host
