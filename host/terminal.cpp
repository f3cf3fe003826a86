#include "host/terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <curses.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "host/terminal_signals.hpp"

namespace host {

namespace {

constexpr const char* kMovesOn = "\033[?1003h";
constexpr const char* kMovesOff = "\033[?1003l";
// How mouse reports are asked for where terminfo's XM does not say (as ncurses asks).
constexpr const char* kReportsOn = "\033[?1000h";
constexpr const char* kReportsOff = "\033[?1000l";
constexpr TerminalSize kWithoutSize{24, 80};
// The kitty keyboard protocol: the question whether the terminal has it,
// and its first flag (Esc as CSI 27 u) pushed and popped.
constexpr const char* kKeyboardModeQuestion = "\033[?u";
constexpr const char* kEscapeToldApart = "\033[>1u";
constexpr const char* kEscapeAsItWas = "\033[<u";

// Keys one at a time, not echoed, Enter as CR; Ctrl-C and Ctrl-Z stay
// signals, and Ctrl-S and Ctrl-Q flow control.
termios programModesFrom(const termios& shell) {
  termios t = shell;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  t.c_lflag |= ISIG | NOFLSH;
  t.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// Writes everything, waiting where the terminal takes no more for now.
void writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, -1);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone; its input will say so
    }
  }
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open(const char* type, std::FILE* out, std::FILE* in, bool mouse,
                                         std::string& error) {
  const char* named = type ? type : std::getenv("TERM");
  if (!named || !*named) {
    error = "TERM is not set; set it to the terminal's type, such as TERM=xterm-256color, "
            "or run headless with --keys and --dump";
    return nullptr;
  }
  if (!setUpTerminfo(type, fileno(out))) {
    error = std::string("cannot use the terminal type ") + (type ? type : "in $TERM");
    return nullptr;
  }
  // A terminal that cannot place the cursor (TERM=dumb) would show only garbage.
  if (currentCapabilities().cursorAddress.empty()) {
    error = std::string("the terminal type ") + named +
            " cannot place the cursor; run in a terminal such as xterm-256color, tmux-256color or "
            "screen-256color (TERM=xterm-256color), or headless with --keys and --dump";
    releaseTerminfo();
    return nullptr;
  }
  std::fflush(out);
  std::unique_ptr<Terminal> t(new Terminal(out, fileno(in)));
  t->setUp(mouse);
  return t;
}

void Terminal::setUp(bool mouse) {
  caps_ = currentCapabilities();
  if (isatty(outputFd_) && tcgetattr(outputFd_, &shellModes_) == 0) {
    programModes_ = programModesFrom(shellModes_);
    haveModes_ = tcsetattr(outputFd_, TCSANOW, &programModes_) == 0;
  }
  takeOver_ = stringCapability("smcup") + stringCapability("smkx") + kKeyboardModeQuestion;
  // Pasted text comes bracketed, so that the host can feed it as the
  // keyboard buffer drains instead of losing what does not fit.
  pasteStart_ = stringCapability("PS");
  pasteEnd_ = stringCapability("PE");
  if (!pasteStart_.empty() && !pasteEnd_.empty()) {
    takeOver_ += stringCapability("BE");
    pasteOff_ = stringCapability("BD");
  }
  std::string kmous = stringCapability("kmous");
  if (mouse && !kmous.empty()) {
    std::string xm = stringCapability("XM");
    bool moves = kmous.starts_with("\033[");
    mouseOn_ = (xm.empty() ? std::string(kReportsOn) : expand(xm, 1)) + (moves ? kMovesOn : "");
    mouseOff_ = (moves ? kMovesOff : "") + (xm.empty() ? std::string(kReportsOff) : expand(xm, 0));
    mousePrefix_ = kmous;
  }
  size_ = measure();
  prepareHandover(outputFd_, haveModes_ ? &shellModes_ : nullptr, &programModes_, giveBackBytes());
  catchTerminalSignals();
}

void Terminal::passControlKeys(bool toProgram) {
  if (!haveModes_) return;
  termios modes = programModesFrom(shellModes_);
  if (toProgram) {
    modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  }
  programModes_ = modes;
  changeProgramModes(programModes_);
  tcsetattr(outputFd_, TCSANOW, &programModes_);
}

bool Terminal::sayOnStatusLine(const std::string& text) {
  std::string to = stringCapability("tsl"), from = stringCapability("fsl");
  if (tigetflag(const_cast<char*>("hs")) <= 0 || to.empty() || from.empty()) return false;
  pending_ += to + text + from;
  statusOff_ = stringCapability("dsl");
  changeGiveBack(giveBackBytes());
  return true;
}

void Terminal::reportMouse(bool wanted) {
  if (mousePrefix_.empty() || wanted == mouseReported_) return;
  pending_ += wanted ? mouseOn_ : mouseOff_;
  mouseReported_ = wanted;
}

void Terminal::tellEscapeApart(bool wanted) {
  wanted = wanted && keyboardModeKnown_;
  if (wanted == escapeTold_) return;
  pending_ += wanted ? kEscapeToldApart : kEscapeAsItWas;
  escapeTold_ = wanted;
  changeGiveBack(giveBackBytes());
}

int Terminal::signalFor(std::string_view bytes) const {
  if (!haveModes_ || !(programModes_.c_lflag & ISIG) || bytes.size() != 1) return 0;
  auto c = static_cast<cc_t>(bytes[0]);
  if (c == _POSIX_VDISABLE) return 0;
  if (c == programModes_.c_cc[VINTR]) return SIGINT;
  if (c == programModes_.c_cc[VQUIT]) return SIGQUIT;
  if (c == programModes_.c_cc[VSUSP]) return SIGTSTP;
  return 0;
}

KeyDecoder Terminal::keyDecoder() const {
  std::vector<KeySequence> keys = terminalKeySequences();
  if (!pasteOff_.empty()) {
    keys.push_back({pasteStart_, "PS"});
    keys.push_back({pasteEnd_, "PE"});
  }
  return KeyDecoder(std::move(keys), mousePrefix_);
}

// Mouse reporting off, renditions and cursor as they were, keypad mode and
// alternate screen left. Where there is no alternate screen (linux, vt220,
// ansi), the last picture would stay: the screen is cleared instead, so that
// the program's output and the shell go on from its top (without a way to
// clear, the cursor goes to the bottom line, below what was drawn). A Linux
// program's bytes may have changed more when the run ends while it shows (a
// signal): scrolling over the whole screen, insertion off, wrapping and the
// ASCII set on again, as far as the terminal's entry says how.
std::string Terminal::giveBackBytes() const {
  std::string bytes = mouseOff_ + pasteOff_ + statusOff_ + (escapeTold_ ? kEscapeAsItWas : "") +
                      caps_.resetRendition + caps_.cursorNormal + stringCapability("rmkx");
  if (!caps_.scrollRegion.empty()) bytes += expand(caps_.scrollRegion, 0, size_.rows - 1);
  bytes += stringCapability("rmir") + stringCapability("smam") + stringCapability("rmacs");
  std::string rmcup = stringCapability("rmcup");
  if (!rmcup.empty()) return bytes + rmcup;
  if (!caps_.clearScreen.empty()) return bytes + caps_.clearScreen;
  return bytes + expand(caps_.cursorAddress, size_.rows - 1, 0);
}

TerminalSize Terminal::measure() const {
  winsize ws{};
  if ((ioctl(outputFd_, TIOCGWINSZ, &ws) == 0 || ioctl(inputFd_, TIOCGWINSZ, &ws) == 0) && ws.ws_row > 0 &&
      ws.ws_col > 0)
    return {ws.ws_row, ws.ws_col};
  int entryRows = tigetnum(const_cast<char*>("lines"));
  int entryColumns = tigetnum(const_cast<char*>("cols"));
  if (entryRows > 0 && entryColumns > 0) return {entryRows, entryColumns};
  return kWithoutSize;
}

Terminal::~Terminal() {
  giveTerminalBack();
  releaseTerminalSignals();
  releaseTerminfo();
}

void Terminal::flush() {
  if (pending_.empty()) return;
  if (!taken_) pending_.insert(0, takeOver_);
  writeAll(outputFd_, pending_);
  pending_.clear();
  if (!taken_) noteTaken();
  taken_ = true;
}

bool Terminal::takeContinued() {
  if (!takeContinuedSignal()) return false;
  if (haveModes_) tcsetattr(outputFd_, TCSANOW, &programModes_);
  taken_ = false;  // the alternate screen, keypad and mouse again with the next flush
  mouseReported_ = false;
  escapeTold_ = false;  // given back as the process stopped
  size_ = measure();
  changeGiveBack(giveBackBytes());
  return true;
}

bool Terminal::takeResized() {
  if (!takeResizedSignal()) return false;
  size_ = measure();
  changeGiveBack(giveBackBytes());
  return true;
}

}  // namespace host
