#include "host/terminal_input.hpp"

#include <poll.h>

#include <curses.h>

#include "host/keys.hpp"
#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"

namespace pc_host {

namespace {
constexpr uint32_t kEscape = 0x1B;
constexpr int64_t kNsPerMs = 1'000'000;
}  // namespace

TerminalInput::TerminalInput(Terminal& terminal, bool monochromeAdapter, const PrintJobWatch* printJobs)
    : terminal_(terminal),
      printJobs_(printJobs),
      painter_(terminal.capabilities(), monochromeAdapter),
      clock_(monotonicNs()) {}

void TerminalInput::idle(pc::Machine& machine) {
  if (terminal_.takeContinued()) painter_.forget();
  if (terminal_.takeResized()) painter_.forget();
  bool input = readTerminal(machine);
  queueTicks(machine);
  bool drawn = false;
  if (monotonicNs() - lastPaintNs_ >= kPaintIntervalNs) drawn = paint(machine);
  // A program that reads or writes files between its polls (printing, say)
  // is working, not waiting: it must not be slowed to one poll a tick.
  uint64_t fileCalls = machine.dos().fileCalls();
  bool working = fileCalls != lastFileCalls_;
  lastFileCalls_ = fileCalls;
  if (input || drawn || working) {
    emptyPolls_ = 0;
    return;
  }
  if (++emptyPolls_ < kEmptyPollsBeforeSleep) return;
  paint(machine);
  sleepUntilInputOrTick(machine);
  if (readTerminal(machine)) emptyPolls_ = 0;
  queueTicks(machine);
}

// Reads everything the terminal has sent; true when it brought keys or mouse events.
bool TerminalInput::readTerminal(pc::Machine& machine) {
  bool got = false;
  while (readOne(machine, got)) {
  }
  return got;
}

// One character or key from ncurses; false when there is none.
bool TerminalInput::readOne(pc::Machine& machine, bool& gotSomething) {
  wint_t c = 0;
  int kind = get_wch(&c);
  if (kind == ERR) return false;
  if (kind == KEY_CODE_YES && c == KEY_RESIZE) {
    painter_.forget();
    return true;
  }
  if (kind == KEY_CODE_YES && c == KEY_MOUSE) {
    queueMouse(machine);
  } else {
    queueKey(machine, static_cast<uint32_t>(c), kind == KEY_CODE_YES);
  }
  gotSomething = true;
  return true;
}

// Esc followed at once by a character is that character with Alt, as
// terminals send Alt (meta) keys.
void TerminalInput::queueKey(pc::Machine& machine, uint32_t c, bool isKeyCode) {
  std::optional<KeyStroke> stroke;
  if (isKeyCode) {
    const char* name = keyname(static_cast<int>(c));
    stroke = keyStrokeForKeyCode(static_cast<int>(c), name ? name : "");
  } else if (c == kEscape) {
    wint_t next = 0;
    int kind = get_wch(&next);
    if (kind == OK && next != kEscape) {
      stroke = keyStrokeForCharacter(static_cast<uint32_t>(next));
      if (stroke) stroke->modifiers |= kAlt;
    } else {
      if (kind == OK) unget_wch(static_cast<wchar_t>(next));
      if (kind == KEY_CODE_YES) ungetch(static_cast<int>(next));
      stroke = keyStrokeForCharacter(kEscape);
    }
  } else {
    stroke = keyStrokeForCharacter(c);
  }
  if (!stroke) return;
  for (uint8_t code : scanCodesFor(*stroke)) machine.queue(pc::HardwareEvent::scan(code));
}

void TerminalInput::queueMouse(pc::Machine& machine) {
  MEVENT event{};
  if (getmouse(&event) != OK) return;
  for (const pc::HardwareEvent& e : mouse_.eventsFor({event.y, event.x, event.bstate})) machine.queue(e);
}

void TerminalInput::queueTicks(pc::Machine& machine) {
  for (int n = clock_.ticksDue(monotonicNs()); n > 0; --n) machine.queue(pc::HardwareEvent::tick());
}

// The whole frame goes out in one write.
bool TerminalInput::paint(const pc::Machine& machine) {
  lastPaintNs_ = monotonicNs();
  int cells = painter_.paint(pc::displayedScreen(machine), terminal_.size(), terminal_.output());
  terminal_.flush();
  return cells > 0;
}

bool TerminalInput::ticksWanted(const pc::Machine& machine) const {
  return !pc::ticksOnlyCount(machine) || (printJobs_ && printJobs_->jobInProgress());
}

// A signal (a stop and continue, a change of size) ends the sleep too.
void TerminalInput::sleepUntilInputOrTick(pc::Machine& machine) {
  pollfd terminal{terminal_.inputDescriptor(), POLLIN, 0};
  if (ticksWanted(machine)) {
    int64_t wait = clock_.untilNextTick(monotonicNs());
    if (wait <= 0) return;
    poll(&terminal, 1, static_cast<int>((wait + kNsPerMs - 1) / kNsPerMs));
  } else {
    poll(&terminal, 1, -1);
    pc::countTicks(machine, static_cast<uint64_t>(clock_.catchUp(monotonicNs())));
  }
  if ((terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (terminal.revents & POLLIN) == 0)
    throw TerminalGone();
}

}  // namespace pc_host
