#include "host/foreground/linux_program.hpp"

#include <algorithm>
#include <optional>

#include "host/child_screen.hpp"
#include "host/foreground/child_mouse.hpp"
#include "host/foreground/child_process.hpp"
#include "host/foreground/terminal_passage.hpp"
#include "host/foreground/output_pacing.hpp"
#include "host/foreground/screen_mirror.hpp"
#include "host/foreground/terminal_model.hpp"
#include "host/foreground/typed_bytes.hpp"
#include "host/foreground/xterm_keys.hpp"
#include "pc/bios/data_area.hpp"
#include "pc/bios/text_geometry.hpp"
#include "pc/core/machine.hpp"
#include "pc/script/cp437.hpp"
#include "pc/script/script_source.hpp"

namespace foreground {

namespace {

constexpr size_t kReadBuffer = 64 * 1024;
constexpr size_t kReadPerLook = 4 * kReadBuffer;  // then the keyboard gets its turn

// A run fed by a key script (or by nothing) rather than by a person.
bool Scripted(const pc::Machine& machine) {
  return machine.inputSource() == nullptr || dynamic_cast<const pc::ScriptSource*>(machine.inputSource());
}

// Text to DOS standard output (INT 21h function 40h on handle 1), from the
// program's data block.
void WriteStandardOutput(pc::Machine& machine, const pc::ProcessInfo& process, const std::string& text) {
  size_t size = std::min<size_t>(text.size(), 0x0C00);
  for (size_t i = 0; i < size; ++i) machine.memory().write8(process.dataSeg, static_cast<uint16_t>(i), static_cast<uint8_t>(text[i]));
  pc::Regs r;
  r.setAh(0x40);
  r.bx = 1;
  r.cx = static_cast<uint16_t>(size);
  r.ds = process.dataSeg;
  r.dx = 0;
  machine.interrupt(0x21, r);
}

// A key read through the BIOS, and whether the user typed it.
constexpr char kInterruptCharacter = '\x03';  // Ctrl-C, a pseudo-terminal's VINTR

struct ReadKey {
  uint16_t key = 0;
  bool typed = false;
};

// The next key of the BIOS, without waiting; the enhanced functions, so that
// F11, F12 and the Ctrl and Alt forms of the grey keys come too. A resident
// program that hooks INT 16h sees the read and may take its hot key; a word
// it makes up comes back as not typed.
std::optional<ReadKey> TakeKey(pc::Machine& machine) {
  pc::Regs ready;
  ready.setAh(0x11);
  machine.interrupt(0x16, ready);
  if (ready.zero) return std::nullopt;
  pc::Regs take;
  take.setAh(0x10);
  uint64_t handedOut = machine.typedKeys().handedOut();
  machine.interrupt(0x16, take);
  return ReadKey{take.ax, machine.typedKeys().typedSince(handedOut, take.ax)};
}

// The shift flags with Shift, Ctrl and Alt as the user holds them.
uint8_t TypedShiftFlags(const pc::Machine& machine) {
  uint8_t flags = pc::bda::read8(machine.memory(), pc::bda::kShiftFlags);
  return static_cast<uint8_t>((flags & ~pc::TypedKeys::kModifierBits) | machine.typedKeys().modifiers());
}

// Whether a key came while DOS was idle: the BIOS's buffer is not empty, or
// events still wait for delivery. The child's output is then not waited for.
bool KeyArrived(pc::Machine& machine) {
  const pc::Memory& memory = machine.memory();
  return machine.hasPendingEvents() ||
         pc::bda::read16(memory, pc::bda::kBufferHead) != pc::bda::read16(memory, pc::bda::kBufferTail);
}

void LetDosBeIdle(pc::Machine& machine) {
  pc::Regs idle;
  machine.interrupt(0x28, idle);
}

// In a terminal host the session is also the child's screen there: its
// output, filtered, goes to the terminal while the PC screen is its own (the
// passage); the session adds the mirror, the child's descriptor and its
// mouse.
class Session : public TerminalPassage {
 public:
  Session(pc::Machine& machine, host::ChildScreenHost* host, ChildProcess& child, int columns, int rows)
      : TerminalPassage(columns, rows, [this](const char* bytes, size_t size) { toChild_.append(bytes, size); }),
        machine_(machine),
        child_(child),
        host_(host),
        mirror_(machine),
        pacing_(Scripted(machine)) {}
  ~Session() override {
    if (attached_) host_->attach(nullptr, machine_);
  }

  // The child's terminal starts as the screen stands: the model is given
  // its characters and cursor (the terminal shows them already).
  void continueScreen(const pc::TextScreen& screen);
  // Runs until the child has ended and its last output is shown; the
  // machine's cursor is then shown as it was before the child.
  void run();

  const pc::TextScreen& mirrored() const override { return mirror_.image(); }
  const pc::TextScreen& whole() const override { return mirror_.whole(); }
  host::ScreenSpot window() const override { return mirror_.window(); }
  // The model, the mirror's whole screen and the child's terminal take the
  // size; video memory follows with the mirror's next update (a resident
  // program may be drawing there now).
  void resize(host::TerminalSize size) override {
    TerminalPassage::resize(size);
    mirror_.resize(model());
    child_.resize(size.columns, size.rows);
  }
  int outputDescriptor() const override { return child_.descriptor(); }
  bool wantsMouse() const override { return model().mouseMode() != VTERM_PROP_MOUSE_NONE; }
  void mouse(const host::MouseReport& report) override {
    mouse_.report(model(), report);
    sendPending();
  }
  void interrupt() override {
    toChild_ += kInterruptCharacter;
    sendPending();
  }
  void typedWithoutKey(const std::string& bytes) override {
    SendTypedBytes(model(), bytes);
    keySent();
  }

 private:
  bool readOutput();
  void feedOutput(const char* bytes, size_t size);
  void updateScreen(bool got);
  void lookAtKeyboard();
  void sendKey(uint16_t biosKey);
  void keySent();
  void waitForOutputOrKeys();
  void childStopped();
  void sendPending();

  pc::Machine& machine_;
  ChildProcess& child_;
  host::ChildScreenHost* host_;  // null when headless
  bool attached_ = false;
  ScreenMirror mirror_;
  OutputPacing pacing_;
  ChildMouse mouse_;
  std::string toChild_;
  std::string readBatch_;
  bool closed_ = false;
};

void Session::continueScreen(const pc::TextScreen& screen) {
  std::string drawn;
  for (int row = 0; row < screen.rows; ++row) {
    int end = screen.columns;
    while (end > 0 && (screen.cell(row, end - 1) & 0xFF) <= ' ') --end;
    if (end == 0) continue;
    drawn += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int column = 0; column < end; ++column) {
      uint8_t c = static_cast<uint8_t>(screen.cell(row, column) & 0xFF);
      pc::appendUtf8(drawn, c == 0 ? U' ' : pc::cp437Glyph(c));
    }
  }
  drawn += "\x1b[" + std::to_string(screen.cursorRow + 1) + ";" + std::to_string(screen.cursorColumn + 1) + "H";
  feedModel(drawn.data(), drawn.size());
}

void Session::run() {
  // The screen is shown before the child's first output (a terminal host
  // may say the hot keys over it until then).
  updateScreen(false);
  for (;;) {
    bool got = readOutput();
    updateScreen(got);
    sendPending();
    if (child_.takeStop()) childStopped();
    if ((closed_ || !got) && child_.ended()) {
      mirror_.giveBackCursorShape();
      return;
    }
    bool mayReadKeys = pacing_.mayReadKeys();
    if (mayReadKeys) lookAtKeyboard();
    if (mayReadKeys && KeyArrived(machine_)) continue;
    if (!closed_) waitForOutputOrKeys();
  }
}

// In a terminal host one wait takes the child's output, the terminal's keys
// and the ticks programs wait on alike, so that neither waits for the
// other; without one, the child's output is waited for as the pace says.
void Session::waitForOutputOrKeys() {
  if (host_)
    host_->waitForChild(machine_, child_.descriptor(), child_.newsDescriptor());
  else
    child_.waitForOutput(pacing_.waitMs());
}

// The program stopped itself: in a terminal host the run stops with it
// until continued; headless, with no shell to continue it, it goes on at
// once.
void Session::childStopped() {
  if (host_) host_->childStopped(machine_);
  child_.resume();
}

// The changed rows into video memory; in a terminal host, the output to
// the terminal where the screen is the child's.
void Session::updateScreen(bool got) {
  std::vector<bool> changed = model().takeChangedRows();
  mirror_.update(model(), changed);
  if (!host_) return;
  noteChangedRows(changed);
  if (!attached_) {
    attached_ = true;
    host_->attach(this, machine_);
  } else if (got) {
    host_->childWrote(machine_);
  }
}

// Feeds what the child wrote to the model, all that is there at once (up
// to kReadPerLook), so that lines hidden by those after them are left out;
// true when something came.
bool Session::readOutput() {
  readBatch_.resize(kReadPerLook);
  size_t total = 0;
  while (total < kReadPerLook && !closed_) {
    size_t n = child_.read(readBatch_.data() + total, std::min(kReadBuffer, kReadPerLook - total), closed_);
    if (n == 0) break;
    total += n;
  }
  if (total > 0) {
    feedOutput(readBatch_.data(), total);
    pacing_.outputCame();
  }
  return total > 0;
}

// Headless, the model alone; in a terminal host, through the passage.
void Session::feedOutput(const char* bytes, size_t size) {
  if (host_) feed(bytes, size);
  else feedModel(bytes, size);
}

void Session::lookAtKeyboard() {
  uint64_t ticks = machine_.ticksDelivered();
  if (std::optional<ReadKey> read = TakeKey(machine_)) {
    if (read->typed) sendKey(read->key);
  } else {
    // A pop-up that starts here reads the keys until it goes; the screen
    // it leaves is the child's, which shows at once.
    uint64_t polls = machine_.idlePolls();
    LetDosBeIdle(machine_);
    if (host_ && machine_.idlePolls() != polls) host_->keysReadOver(machine_);
  }
  if (machine_.ticksDelivered() != ticks) pacing_.tickPassed();
}

// A typed key goes to the child as the terminal sent it; one of a key
// script, which has no such bytes, as an xterm sends that key.
void Session::sendKey(uint16_t biosKey) {
  const std::string& bytes = machine_.typedKeys().bytesHandedOut();
  if (!bytes.empty()) {
    SendTypedBytes(model(), bytes);
  } else {
    std::optional<XtermKey> x = XtermKeyFor(biosKey, TypedShiftFlags(machine_));
    if (!x) return;
    if (x->key == VTERM_KEY_NONE)
      model().character(x->character, x->modifiers);
    else
      model().key(x->key, x->modifiers);
  }
  keySent();
}

void Session::keySent() {
  sendPending();
  pacing_.keySent();
}

void Session::sendPending() {
  if (toChild_.empty() || closed_) return;
  size_t sent = child_.write(toChild_.data(), toChild_.size());
  toChild_.erase(0, sent);
}

// The real terminal's size in a terminal host; headless, the text screen's.
host::TerminalSize ChildSize(const pc::Machine& machine, const host::ChildScreenHost* screenHost) {
  if (screenHost) return screenHost->childSize();
  pc::TextGeometry geometry = pc::TextGeometry::current(machine.memory());
  return {geometry.rows, geometry.columns};
}

}  // namespace

int LinuxProgram::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  host::TerminalSize size = ChildSize(machine, screenHost_);
  std::string error;
  std::unique_ptr<ChildProcess> child = ChildProcess::start(command_, size.columns, size.rows, error);
  if (!child) {
    WriteStandardOutput(machine, process, "Cannot run " + command_ + ": " + error + "\r\n");
    return kCannotRun;
  }
  Session session(machine, screenHost_, *child, size.columns, size.rows);
  if (start_ == Start::ContinuingTheScreen) session.continueScreen(pc::displayedScreen(machine));
  session.run();
  ChildEnd end = *child->ended();
  if (end.signal != 0) {
    WriteStandardOutput(machine, process, "Terminated by signal " + std::to_string(end.signal) + " (" +
                                              SignalName(end.signal) + ")\r\n");
  } else if (end.exitCode == kCannotRun) {
    WriteStandardOutput(machine, process, "Cannot run " + command_ + ": command not found\r\n");
  }
  return end.exitCode;
}

}  // namespace foreground
