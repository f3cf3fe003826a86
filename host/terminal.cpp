#include "host/terminal.hpp"

#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstring>

namespace host {

namespace {

constexpr int kEscapeDelayMs = 25;
constexpr const char* kMovesOn = "\033[?1003h";
constexpr const char* kMovesOff = "\033[?1003l";

// What a signal handler writes to give the terminal back: prepared while the
// terminal is taken, written with write(2), the only safe way in a handler.
struct RestoreOnSignal {
  std::array<char, 512> bytes{};
  size_t length = 0;
  int fd = -1;
  termios shellModes{};
  bool haveShellModes = false;
};
RestoreOnSignal gRestore;
volatile sig_atomic_t gContinued = 0;

constexpr std::array kFatalSignals{SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<char, 65536> gSignalStack;

void restoreAndDie(int sig) {
  if (gRestore.fd >= 0) {
    ssize_t written = write(gRestore.fd, gRestore.bytes.data(), gRestore.length);
    (void)written;
    if (gRestore.haveShellModes) tcsetattr(gRestore.fd, TCSANOW, &gRestore.shellModes);
  }
  raise(sig);  // the handler was reset: this is the signal's default action
}

void noteContinued(int) { gContinued = 1; }

void appendRestore(const char* capability) {
  if (capability == nullptr || capability == reinterpret_cast<char*>(-1)) return;
  size_t n = std::strlen(capability);
  if (gRestore.length + n > gRestore.bytes.size()) return;
  std::memcpy(gRestore.bytes.data() + gRestore.length, capability, n);
  gRestore.length += n;
}

char* capability(const char* name) { return tigetstr(const_cast<char*>(name)); }

bool validString(const char* s) { return s != nullptr && s != reinterpret_cast<char*>(-1); }

void catchFatalSignals() {
  stack_t stack{};
  stack.ss_sp = gSignalStack.data();
  stack.ss_size = gSignalStack.size();
  sigaltstack(&stack, nullptr);
  struct sigaction action{};
  action.sa_handler = restoreAndDie;
  action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : kFatalSignals) sigaction(sig, &action, nullptr);
  struct sigaction continued{};
  continued.sa_handler = noteContinued;
  continued.sa_flags = SA_RESTART;
  sigemptyset(&continued.sa_mask);
  sigaction(SIGCONT, &continued, nullptr);
}

void releaseSignals() {
  gRestore.fd = -1;
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int sig : kFatalSignals) sigaction(sig, &action, nullptr);
  sigaction(SIGCONT, &action, nullptr);
}

// Wide glyphs need a UTF-8 character type; C.UTF-8 is taken when the
// environment's is not. Only the character type changes: number formats and
// the like stay those of the C locale for the programs.
bool chooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
  return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open(const char* type, std::FILE* out, std::FILE* in, bool mouse,
                                         std::string& error) {
  if (!chooseUtf8Locale()) {
    error = "cannot draw the PC screen: no UTF-8 locale (C.UTF-8) is installed";
    return nullptr;
  }
  gRestore.haveShellModes = tcgetattr(fileno(out), &gRestore.shellModes) == 0;
  SCREEN* screen = newterm(type, out, in);
  if (!screen) {
    error = std::string("cannot use the terminal type ") + (type ? type : "in $TERM");
    return nullptr;
  }
  set_term(screen);
  std::unique_ptr<Terminal> t(new Terminal(screen, out, fileno(in)));
  t->setUp(mouse);
  return t;
}

void Terminal::setUp(bool mouse) {
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  if (has_colors() && start_color() == OK) {
    use_default_colors();  // pair 0, outside the PC screen, keeps the terminal's own colours
    depth_ = depthFor(true, COLORS, COLOR_PAIRS);
    for (short pair = 1; pair <= pairCount(depth_); ++pair) {
      PairColours c = pairColours(pair, depth_);
      init_pair(pair, c.foreground, c.background);
    }
  }
  gRestore.length = 0;
  if (mouse) {
    mouseinterval(0);
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    const char* kmous = capability("kmous");
    moves_ = has_mouse() && validString(kmous) && std::strncmp(kmous, "\033[", 2) == 0;
    reportMoves();
    const char* xm = capability("XM");
    if (moves_) appendRestore(kMovesOff);
    if (validString(xm)) appendRestore(tiparm(xm, 0));
    else if (moves_) appendRestore("\033[?1000l");
  }
  appendRestore(capability("sgr0"));
  appendRestore(capability("cnorm"));
  appendRestore(capability("rmkx"));
  appendRestore(capability("rmcup"));
  gRestore.fd = fileno(out_);
  catchFatalSignals();
}

Terminal::~Terminal() {
  releaseSignals();
  endwin();  // its mouse reporting off ends move reporting too
  delscreen(screen_);
  std::fflush(out_);
}

bool Terminal::takeContinued() {
  if (!gContinued) return false;
  gContinued = 0;
  return true;
}

// Written behind what ncurses has sent, so that it follows ncurses' own
// choice of mouse mode.
void Terminal::reportMoves() {
  if (!moves_) return;
  refresh();
  std::fputs(kMovesOn, out_);
  std::fflush(out_);
}

}  // namespace host
