#include "host/terminal_host.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host/input/keys.hpp"
#include "host/terminal_signals.hpp"
#include "pc/bios/bios.hpp"
#include "pc/bios/data_area.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "pc/mouse/mouse.hpp"

namespace host {

namespace {
constexpr uint32_t kEscape = 0x1B;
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
  if (feedPasted(machine)) input = true;
  machine.catchUpTicks();
  bool drawn = false;
  if (mayPaint && lastLookNs_ - lastPaintNs_ >= kPaintIntervalNs) drawn = paint(machine);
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
  if (e.kind == TerminalEvent::Kind::Key && (e.key == "PS" || e.key == "PE")) {
    pasting_ = e.key == "PS";
    return;
  }
  if (pasting_ && e.kind == TerminalEvent::Kind::Character) {
    pasted_.push_back(e.character);
    return;
  }
  switch (e.kind) {
    case TerminalEvent::Kind::Mouse:
      if (childTakesMouse(machine)) {
        screen_.child()->mouse(e.mouse);
        return;
      }
      for (const pc::HardwareEvent& m : mouse_.eventsFor(e.mouse)) machine.queue(m);
      return;
    case TerminalEvent::Kind::Key:
      queueStroke(machine, keyStrokeForCapability(e.key));
      return;
    case TerminalEvent::Kind::Character:
      break;
  }
  if (e.character != kEscape) {
    queueStroke(machine, keyStrokeForCharacter(e.character));
    return;
  }
  // Esc followed at once by a character is that character with Alt, as
  // terminals send Alt (meta) keys.
  std::optional<TerminalEvent> following = decoder_->next(false);
  bool alt = following && following->kind == TerminalEvent::Kind::Character && following->character != kEscape;
  if (alt) {
    std::optional<KeyStroke> stroke = keyStrokeForCharacter(following->character);
    if (stroke) stroke->modifiers |= kAlt;
    queueStroke(machine, stroke);
    return;
  }
  queueStroke(machine, keyStrokeForCharacter(kEscape));
  if (following) queueEvent(machine, *following);
}

// Pasted characters are typed one at a time, each once the one before has
// been taken into the BIOS keyboard buffer and while it has room: a paste
// longer than the buffer loses nothing. True while some are left.
bool TerminalHost::feedPasted(pc::Machine& machine) {
  if (pasted_.empty()) return false;
  const pc::Memory& m = machine.memory();
  uint16_t head = pc::bda::read16(m, pc::bda::kBufferHead), tail = pc::bda::read16(m, pc::bda::kBufferTail);
  uint16_t start = pc::bda::read16(m, pc::bda::kBufferStart), end = pc::bda::read16(m, pc::bda::kBufferEnd);
  uint16_t size = end > start ? static_cast<uint16_t>(end - start) : 32;
  uint16_t waiting = static_cast<uint16_t>((tail + size - head) % size / 2);
  if (!machine.hasPendingEvents() && waiting + 2 < size / 2) {
    uint32_t c = pasted_.front();
    pasted_.pop_front();
    queueStroke(machine, keyStrokeForCharacter(c == '\n' ? '\r' : c));
  }
  return true;
}

void TerminalHost::queueStroke(pc::Machine& machine, const std::optional<KeyStroke>& stroke) {
  if (!stroke) return;
  for (uint8_t code : scanCodesFor(*stroke)) machine.queue(pc::HardwareEvent::scan(code));
}

// The whole frame goes out in one write.
bool TerminalHost::paint(const pc::Machine& machine) {
  lastPaintNs_ = monotonicNs();
  // A Linux program as the foreground uses the mouse while it asks for reports.
  terminal_.reportMouse(driverCursorShown(machine) || childWantsMouse());
  int cells = screen_.paint(pc::displayedScreen(machine), terminal_.size(), terminal_.output());
  terminal_.flush();
  return cells > 0;
}

void TerminalHost::attach(ChildScreen* screen, pc::Machine& machine) {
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

// What is drawn goes out first: a repaint after a pop-up shows at once.
// The child's loop does its own waiting: its polls are not empty polls
// after which the host would sleep inside them.
void TerminalHost::waitForChild(pc::Machine& machine, int childOutput, int childNews) {
  endIfAsked();
  emptyPolls_ = 0;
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
