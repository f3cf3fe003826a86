/*
 * Controls a detached tmux session by building one shell command per call and reading back its
 * combined output and error text. The constructor starts the server, its session and the program,
 * and the destructor kills the server. Sending keys does not wait for the program to react, so a
 * test calls waitFor before it relies on the screen. Failures of tmux come back as text, not as
 * exceptions.
 */
#include "tests/support/tmux_pane.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace txtest {
namespace {

std::string shellOutput(const std::string& command) {
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  // Appending by count keeps zero bytes and a short last block.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  pclose(p);
  return out;
}

// The text as one word for the shell, whatever it holds.
std::string quoted(const std::string& text) {
  // A single quote closes the word, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

std::string withoutTrailingSpace(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

bool TmuxPane::installed() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// Each pane has a server of its own: a pane opened just after another was
// killed must not meet that server's socket while it is still going away.
static std::string serverName(const std::string& server) {
  // The atomic counter separates panes within a process, also across threads, and the process id
  // separates test processes: "t" in process 41 gives t_41_0, then t_41_1.
  static std::atomic<unsigned> panesMade{0};
  return server + "_" + std::to_string(getpid()) + "_" + std::to_string(panesMade++);
}

TmuxPane::TmuxPane(const std::string& server, const PaneProgram& program) : server_(serverName(server)) {
  // The empty configuration keeps the user's tmux settings out. The sleep holds the pane open for
  // a minute after the program ends, so its last screen and exit status can still be read.
  tmux("-f /dev/null new-session -d -x " + std::to_string(program.columns) + " -y " + std::to_string(program.rows) +
       " -s pane " +
       quoted(program.before + "env TERM=xterm-256color " + program.locale + " " + program.commandLine +
              "; echo EXIT=$?; sleep 60"));
}

TmuxPane::~TmuxPane() { tmux("kill-server"); }

std::string TmuxPane::tmux(const std::string& args) const {
  return shellOutput("tmux -L " + server_ + " " + args + " 2>&1");
}

// The names stay unquoted so that the shell splits them into one argument per key.
void TmuxPane::keys(const std::string& names) const { tmux("send-keys -t pane " + names); }

// With -l tmux types "Enter" as five letters instead of pressing the key.
void TmuxPane::type(const std::string& text) const { tmux("send-keys -t pane -l " + quoted(text)); }

void TmuxPane::resize(int columns, int rows) const {
  tmux("resize-window -t pane -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string TmuxPane::screen() const { return tmux("capture-pane -p -t pane"); }

std::string TmuxPane::format(const std::string& format) const {
  return tmux("display-message -p -t pane " + quoted(format));
}

bool TmuxPane::waitFor(const std::string& text, bool shown) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // One comparison serves both waits: found must equal true for text to appear, false for it to
    // vanish.
    if ((screen().find(text) != std::string::npos) == shown) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string TmuxPane::childPid(const std::string& program) const {
  // The newline after the process id must go, or it would cut the pgrep command in two.
  std::string shell = withoutTrailingSpace(format("#{pane_pid}"));
  return withoutTrailingSpace(shellOutput("pgrep -P " + shell + " -x " + program));
}

}  // namespace txtest
