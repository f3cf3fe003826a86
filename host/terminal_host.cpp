#include "host/terminal_host.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "host/input/keys.hpp"
#include "host/input/kitty_keys.hpp"
#include "host/terminal_signals.hpp"
#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "pc/mouse/mouse.hpp"
#include "pc/script/cp437.hpp"

namespace host {

namespace {
constexpr uint32_t kEscape = 0x1B;
constexpr uint32_t kCtrlC = 0x03;
constexpr int64_t kNsPerMs = 1'000'000;
// How long the rest of a key sequence may take to come after its start.
constexpr int kEscapeDelayMs = 25;

// A program of the PC uses the mouse while the driver shows its cursor.
bool driverCursorShown(const pc::Machine& machine) { return machine.mouse() && machine.mouse()->cursorVisible(); }
}  // namespace

TerminalHost::TerminalHost(Terminal& terminal, TickClock realTime, bool monochromeAdapter,
                           const PrintJobWatch* printJobs)
    : terminal_(terminal),
      printJobs_(printJobs),
      screen_(terminal.capabilities(), monochromeAdapter),
      realTime_(realTime) {}

RunEndedBySignal::RunEndedBySignal(int signal)
    : MachineStop(signal == SIGINT ? "ended by Ctrl-C (SIGINT)" : "ended by SIGTERM") {}

void TerminalHost::endIfAsked() {
  if (int signal = endSignal()) throw RunEndedBySignal(signal);
}

// What the host does without waiting, polled or busy: the terminal read,
// the ticks due queued and the screen drawn when a frame is due. True when
// there was input or something was drawn.
bool TerminalHost::look(pc::Machine& machine, bool mayPaint) {
  endIfAsked();
  lastLookNs_ = monotonicNs();
  if (terminal_.takeContinued()) screen_.forget();
  if (terminal_.takeResized()) screen_.forget();
  bool input = readTerminal(machine);
  if (feedKeys(machine)) input = true;
  machine.catchUpTicks();
  bool drawn = false;
  // The child's screen given back after a pop-up (Esc) shows at once; the
  // displayed screen is read only where that can be.
  bool due = lastLookNs_ - lastPaintNs_ >= kPaintIntervalNs ||
             (screen_.childCovered() && screen_.givesBack(pc::displayedScreen(machine)));
  if (mayPaint && due) drawn = paint(machine);
  return input || drawn;
}

// A program that computes or floods output is seen as one that polls:
// its screen shows, its keys (a hot key) come and Ctrl-C ends it at once.
void TerminalHost::busy(pc::Machine& machine) {
  endIfAsked();
  int64_t now = monotonicNs();
  if (now - lastLookNs_ < kBusyLookIntervalNs) return;
  // A program drawing its screen between two polls is not yet busy: its
  // frame shows whole at the poll. One that has not polled for a frame's
  // time is, and its screen shows as it goes.
  look(machine, now - lastPollNs_ >= kPaintIntervalNs);
}

void TerminalHost::idle(pc::Machine& machine) {
  lastPollNs_ = monotonicNs();
  bool active = look(machine);
  // A program that reads or writes files between its polls (printing, say)
  // is working, not waiting: it must not be slowed to one poll a tick.
  uint64_t fileCalls = machine.dos().fileCalls();
  bool working = fileCalls != lastFileCalls_;
  lastFileCalls_ = fileCalls;
  if (active || working) {
    emptyPolls_ = 0;
    return;
  }
  if (++emptyPolls_ < kEmptyPollsBeforeSleep) return;
  paint(machine);
  // The child's output ends the sleep only while it can go out: a resident
  // program drawing over the child keeps it from being read.
  bool childShows = screen_.childOwns(pc::displayedScreen(machine));
  sleepUntilInputOrTick(machine, childShows ? screen_.child()->outputDescriptor() : -1);
  endIfAsked();
  if (readTerminal(machine)) emptyPolls_ = 0;
  feedKeys(machine);
  machine.catchUpTicks();
}

// Reads everything the terminal has sent and queues its keys and mouse
// events; true when there were any. A sequence begun waits the escape delay
// for the rest.
bool TerminalHost::readTerminal(pc::Machine& machine) {
  readAvailable();
  if (!decoder_) return false;
  bool got = false;
  for (;;) {
    std::optional<TerminalEvent> e = decoder_->next(false);
    if (!e && decoder_->waiting()) {
      if (inputWithin(kEscapeDelayMs)) {
        readAvailable();
        continue;
      }
      e = decoder_->next(true);
    }
    if (!e) return got;
    got = true;
    queueEvent(machine, *e);
  }
}

bool TerminalHost::inputWithin(int milliseconds) const {
  pollfd terminal{terminal_.inputDescriptor(), POLLIN, 0};
  return poll(&terminal, 1, milliseconds) > 0 && (terminal.revents & POLLIN) != 0;
}

// What is there to read, without waiting. An end of input is the terminal
// gone. The terminal's keys are looked up when it first sends something:
// a start does not wait for them.
void TerminalHost::readAvailable() {
  char bytes[4096];
  while (inputWithin(0)) {
    ssize_t n = read(terminal_.inputDescriptor(), bytes, sizeof bytes);
    if (n > 0) {
      if (!decoder_) decoder_.emplace(terminal_.keyDecoder());
      decoder_->feed(std::string_view(bytes, static_cast<size_t>(n)));
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      return;
    } else {
      throw TerminalGone();
    }
  }
}

void TerminalHost::queueEvent(pc::Machine& machine, const TerminalEvent& e) {
  switch (e.kind) {
    case TerminalEvent::Kind::Mouse:
      if (childTakesMouse(machine)) {
        screen_.child()->mouse(e.mouse);  // the child has the whole terminal
        return;
      }
      for (const pc::HardwareEvent& m : mouse_.eventsFor(onPcScreen(e.mouse, machine))) machine.queue(m);
      return;
    case TerminalEvent::Kind::Key:
      queueSequence(e);
      return;
    case TerminalEvent::Kind::Character:
      break;
  }
  if (e.character == kCtrlC && screen_.child() && !screen_.childOwns(pc::displayedScreen(machine))) {
    screen_.child()->interrupt();  // a pop-up over a Linux program does not swallow it
    return;
  }
  if (e.character != kEscape || pasting_) {
    queueCharacter(e.character, 0, e.bytes);
    return;
  }
  // Esc followed at once by a character is that character with Alt, as
  // terminals send Alt (meta) keys.
  std::optional<TerminalEvent> following = decoder_->next(false);
  bool alt = following && following->kind == TerminalEvent::Kind::Character && following->character != kEscape;
  if (alt) {
    queueCharacter(following->character, kAlt, e.bytes + following->bytes);
    return;
  }
  queueCharacter(kEscape, 0, e.bytes);
  if (following) queueEvent(machine, *following);
}

// A key's sequence: one of the entry's keys; the terminal's answer about
// its keyboard mode; a key in that mode; another key the PC has not.
void TerminalHost::queueSequence(const TerminalEvent& e) {
  if (e.key.empty() && isKeyboardModeAnswer(e.bytes)) {
    terminal_.keyboardModeAnswered();
    return;
  }
  std::optional<KittyKey> k = e.key.empty() ? kittyKey(e.bytes) : std::nullopt;
  if (k) {
    if (int signal = terminal_.signalFor(k->legacyBytes)) {
      raise(signal);  // as the terminal driver does with the key's usual byte
      return;
    }
    queueCharacter(k->character, k->modifiers, k->legacyBytes);
    return;
  }
  if (e.key == "PS" || e.key == "PE") pasting_ = e.key == "PS";
  queueKey(keyStrokeForCapability(e.key), e.bytes);
}

// A key of the terminal: the PC key's scan codes where it has one.
void TerminalHost::queueKey(const std::optional<KeyStroke>& stroke, std::string bytes) {
  keys_.push({stroke ? scanCodesFor(*stroke) : std::vector<uint8_t>{}, std::move(bytes)});
}

// A character: its key on the PC's keyboard, with the modifiers; one of code
// page 437 without a key entered on the keypad. A pasted line's end is Enter.
void TerminalHost::queueCharacter(uint32_t character, uint8_t modifiers, std::string bytes) {
  std::optional<KeyStroke> stroke = keyStrokeForCharacter(pasting_ && character == '\n' ? '\r' : character);
  if (stroke) {
    stroke->modifiers |= modifiers;
    queueKey(stroke, std::move(bytes));
    return;
  }
  uint8_t byte = character >= 0x80 ? pc::cp437ByteFor(character) : 0;
  if (byte >= 0x80 && modifiers == 0) {
    keys_.push({altKeypadEntry(byte), std::move(bytes)});
    return;
  }
  queueKey(std::nullopt, std::move(bytes));
}

// Keys go on as there is room for them; one no PC key types goes to a Linux
// program as the foreground while the screen is its own, and is taken by
// the program of the PC that reads the keys otherwise (it has nothing to
// read of it). True when any went.
bool TerminalHost::feedKeys(pc::Machine& machine) {
  return keys_.feed(machine, [this, &machine](const std::string& bytes) {
    if (screen_.child() && screen_.childOwns(pc::displayedScreen(machine))) screen_.child()->typedWithoutKey(bytes);
  });
}

// The whole frame goes out in one write.
bool TerminalHost::paint(const pc::Machine& machine) {
  lastPaintNs_ = monotonicNs();
  // A Linux program as the foreground uses the mouse while it asks for reports.
  terminal_.reportMouse(driverCursorShown(machine) || childWantsMouse());
  const pc::TextScreen& shown = pc::displayedScreen(machine);
  // Esc told apart while a program of the PC reads the keys (a pop-up over
  // the child reads them all).
  terminal_.tellEscapeApart(!screen_.child() || !screen_.childOwns(shown));
  int cells = screen_.paint(shown, terminal_.size(), terminal_.output());
  terminal_.flush();
  return cells > 0;
}

void TerminalHost::attach(ChildScreen* screen, pc::Machine& machine) {
  if (screen && !overChild_.empty()) {
    if (!terminal_.sayOnStatusLine(overChild_)) screen_.sayOverNextChild(overChild_);
    overChild_.clear();
  }
  terminal_.passControlKeys(screen != nullptr);
  screen_.painter().ctrlCToProgram(screen != nullptr);
  screen_.attach(screen, terminal_.size(), terminal_.output());
  if (screen) paint(machine);
}

// The child's output is work going on: the source does not sleep on it.
void TerminalHost::childWrote(pc::Machine& machine) {
  emptyPolls_ = 0;
  paint(machine);
}

void TerminalHost::keysReadOver(pc::Machine& machine) {
  if (screen_.childCovered() && screen_.givesBack(pc::displayedScreen(machine))) paint(machine);
}

// What is drawn goes out first: a repaint after a pop-up shows at once.
// The child's loop does its own waiting: its polls are not empty polls
// after which the host would sleep inside them.
void TerminalHost::waitForChild(pc::Machine& machine, int childOutput, int childNews) {
  endIfAsked();
  emptyPolls_ = 0;
  // Keys typed ahead wait in the host's own queue: they go in before any
  // sleep, and while some are left, or on their way into the BIOS, the
  // child's loop comes back for them.
  bool fed = feedKeys(machine);
  if (fed || !keys_.empty() || machine.hasPendingEvents()) return;
  paint(machine);
  sleepUntilInputOrTick(machine, childOutput, childNews);
  endIfAsked();
  machine.catchUpTicks();
}

// Stopped as by Ctrl-Z at the host's own program (SIGTSTP to the process
// group: the terminal is given back first), and taken again once continued.
void TerminalHost::childStopped(pc::Machine& machine) {
  kill(0, SIGTSTP);
  endIfAsked();
  if (terminal_.takeContinued()) screen_.forget();
  paint(machine);
}

// Mouse reports go to the child while it asks for them and no program of
// the PC shows the mouse cursor over it.
bool TerminalHost::childTakesMouse(const pc::Machine& machine) const {
  return childWantsMouse() && !driverCursorShown(machine);
}

// A report as the PC screen has it: over a Linux program, on the window
// of its screen that video memory shows; else where the painter placed the
// PC screen, a cell beside it taken as the nearest cell on its edge.
MouseReport TerminalHost::onPcScreen(MouseReport report, const pc::Machine& machine) {
  if (screen_.child()) {
    ScreenSpot at = screen_.pcScreenAt(terminal_.size());
    report.row = std::max(report.row - at.row, 0);
    report.column = std::max(report.column - at.column, 0);
    return report;
  }
  int columns = pc::displayedScreen(machine).columns;
  ScreenPlace::Cell cell = screen_.painter().place().cellAt(report.row, report.column, columns);
  return {cell.row, cell.column, report.state};
}

bool TerminalHost::childWantsMouse() const { return screen_.child() && screen_.child()->wantsMouse(); }

bool TerminalHost::ticksWanted(const pc::Machine& machine) const {
  return !pc::ticksOnlyCount(machine) || (printJobs_ && printJobs_->jobInProgress());
}

// A signal (a stop and continue, a change of size) ends the sleep too, and
// so does output of a Linux program as the foreground on childOutput, and
// news of its process on childNews (-1: none is watched).
void TerminalHost::sleepUntilInputOrTick(pc::Machine& machine, int childOutput, int childNews) {
  pollfd watched[3] = {{terminal_.inputDescriptor(), POLLIN, 0}, {childOutput, POLLIN, 0}, {childNews, POLLIN, 0}};
  pollfd& terminal = watched[0];
  if (ticksWanted(machine)) {
    int64_t wait = realTime_.untilClocks(machine.clock().nextTickAt(), monotonicNs());
    if (wait <= 0) return;
    poll(watched, 3, static_cast<int>((wait + kNsPerMs - 1) / kNsPerMs));
  } else {
    poll(watched, 3, -1);
    pc::countTicks(machine, machine.clock().skipTicksDue());
  }
  if ((terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (terminal.revents & POLLIN) == 0)
    throw TerminalGone();
}

}  // namespace host
