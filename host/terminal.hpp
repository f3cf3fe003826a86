#pragma once
// The terminal taken over for the emulated screen: alternate screen, keys
// one at a time and not echoed, keypad and mouse reports. The glyphs go out
// as UTF-8 whatever the locale, as the host encodes them itself. Its
// terminfo entry (ncurses' terminfo library) gives every sequence sent and
// the keys to decode; everything sent is gathered in one buffer and written
// at once. The terminal is given back on every way out: normal return,
// exceptions and signals (terminal_signals.hpp).
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <termios.h>

#include "host/input/key_decoder.hpp"
#include "host/paint/terminal_capabilities.hpp"
#include "host/paint/terminal_size.hpp"

namespace host {

class Terminal {
 public:
  // Takes over the terminal of the given type (null: $TERM) on these
  // streams. Null, with a message in error, when that cannot be done. Nothing
  // is written before the first flush.
  static std::unique_ptr<Terminal> open(const char* type, std::FILE* out, std::FILE* in, bool mouse,
                                        std::string& error);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  const TerminalCapabilities& capabilities() const { return caps_; }
  int inputDescriptor() const { return inputFd_; }
  // The terminal's keys and mouse reports, to decode what it sends.
  KeyDecoder keyDecoder() const;
  // The size now: as the terminal driver reports it, else terminfo's.
  TerminalSize size() const { return size_; }

  // What is to be written; flush writes it with one write(2) (more only
  // where the terminal takes less at a time).
  std::string& output() { return pending_; }
  void flush();

  // Mouse reports are asked of the terminal only while a program uses the
  // mouse, so that otherwise text can be selected in it; the change goes out
  // with the next flush.
  void reportMouse(bool wanted);

  // Writes the text on the terminal's status line (its title, for tmux's
  // entry) where its entry says it has one (hs, tsl, fsl), cleared (dsl) as
  // the terminal is given back; false where it has none.
  bool sayOnStatusLine(const std::string& text);

  // While a Linux program is the foreground, Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S
  // and Ctrl-Q are its keys: they reach it as bytes, and its own terminal
  // makes them signals for it; otherwise they are the host's.
  void passControlKeys(bool toProgram);

  // A keyboard mode in which Esc is a sequence of its own, so that a lone
  // Esc needs no wait for more: the kitty keyboard protocol's first flag
  // (CSI > 1 u; Esc comes as CSI 27 u). The terminal is asked whether it has
  // the protocol (CSI ? u) as it is taken; the host calls
  // keyboardModeAnswered when it answers. Only then is the mode used, and
  // only while a program of the PC reads the keys (`wanted`): a Linux
  // program gets the keys in the mode it asked for. The change goes out with
  // the next flush; the mode is given back on every way out.
  void keyboardModeAnswered() { keyboardModeKnown_ = true; }
  void tellEscapeApart(bool wanted);
  // The signal the terminal driver makes of a key of these bytes in its
  // present modes (Ctrl-C SIGINT, Ctrl-\ SIGQUIT, Ctrl-Z SIGTSTP); 0 for
  // none. In the mode above those keys come as sequences the driver does
  // not know, and the host makes their signals itself.
  int signalFor(std::string_view bytes) const;

  // True once after the process was stopped and continued: the terminal is
  // taken again (its modes now, the rest with the next flush) and is to be
  // drawn whole.
  bool takeContinued();
  // True once after the terminal changed its size.
  bool takeResized();

 private:
  Terminal(std::FILE* out, int inputFd) : outputFd_(fileno(out)), inputFd_(inputFd) {}
  void setUp(bool mouse);
  TerminalSize measure() const;
  std::string giveBackBytes() const;

  int outputFd_;
  int inputFd_;
  TerminalCapabilities caps_;
  TerminalSize size_;
  termios shellModes_{};
  termios programModes_{};
  bool haveModes_ = false;
  std::string takeOver_;  // alternate screen and keypad
  std::string mouseOn_;
  std::string mouseOff_;
  std::string pasteOff_;     // BD: bracketed paste off (BE, on, is in takeOver_)
  std::string pasteStart_;   // PS, PE: what the terminal sends around pasted text
  std::string pasteEnd_;
  bool mouseReported_ = false;  // mouseOn_ was written last
  std::string mousePrefix_;  // kmous, where mouse reports are asked for
  std::string pending_;
  bool taken_ = false;    // takeOver_ was written
  bool keyboardModeKnown_ = false;  // the terminal answered the question for it
  bool escapeTold_ = false;         // the mode is asked for
  std::string statusOff_;  // dsl, once the status line was written
};

}  // namespace host
