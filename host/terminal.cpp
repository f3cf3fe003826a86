#include "host/terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <curses.h>

#include <cerrno>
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

std::string capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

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
  takeOver_ = capability("smcup") + capability("smkx");
  // Pasted text comes bracketed, so that the host can feed it as the
  // keyboard buffer drains instead of losing what does not fit.
  pasteStart_ = capability("PS");
  pasteEnd_ = capability("PE");
  if (!pasteStart_.empty() && !pasteEnd_.empty()) {
    takeOver_ += capability("BE");
    pasteOff_ = capability("BD");
  }
  std::string kmous = capability("kmous");
  if (mouse && !kmous.empty()) {
    std::string xm = capability("XM");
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
  std::string to = capability("tsl"), from = capability("fsl");
  if (tigetflag(const_cast<char*>("hs")) <= 0 || to.empty() || from.empty()) return false;
  pending_ += to + text + from;
  statusOff_ = capability("dsl");
  changeGiveBack(giveBackBytes());
  return true;
}

void Terminal::reportMouse(bool wanted) {
  if (mousePrefix_.empty() || wanted == mouseReported_) return;
  pending_ += wanted ? mouseOn_ : mouseOff_;
  mouseReported_ = wanted;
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
// alternate screen left; where there is no alternate screen, the cursor at
// the bottom line, below what was drawn. A Linux program's bytes may have
// changed more when the run ends while it shows (a signal): scrolling over
// the whole screen, insertion off, wrapping and the ASCII set on again, as
// far as the terminal's entry says how.
std::string Terminal::giveBackBytes() const {
  std::string bytes = mouseOff_ + pasteOff_ + statusOff_ + caps_.resetRendition + caps_.cursorNormal + capability("rmkx");
  if (!caps_.scrollRegion.empty()) bytes += expand(caps_.scrollRegion, 0, size_.rows - 1);
  bytes += capability("rmir") + capability("smam") + capability("rmacs");
  std::string rmcup = capability("rmcup");
  if (rmcup.empty()) return bytes + expand(caps_.cursorAddress, size_.rows - 1, 0);
  return bytes + rmcup;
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
