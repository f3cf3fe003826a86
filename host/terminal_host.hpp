#pragma once
// The host of a run in a terminal, as the machine's input source: on each
// idle poll, and every few milliseconds while a program is busy, it reads
// the terminal without waiting, turns keys and mouse reports into hardware
// events (the keys through a queue of its own, fed as the BIOS keyboard
// buffer drains), has the machine queue the timer ticks real time has made due and
// brings the terminal up to date with the screen (the
// painter, or a Linux program as the foreground, through the screen switch).
// After a run of empty polls it sleeps:
// until input arrives or the next tick is due while some program waits on
// ticks (a hooked INT 08h or INT 1Ch) or a print job is in progress; else
// until input arrives, however long that is, counting the ticks of the wait
// into the BIOS clock when it wakes. So a waiting program costs no CPU and,
// where nothing waits on time, wakes the process not once.
#include <cstdint>

#include <optional>
#include <string>
#include <utility>

#include "host/child_screen.hpp"
#include "host/input/key_decoder.hpp"
#include "host/input/key_queue.hpp"
#include "host/input/keys.hpp"
#include "host/input/mouse_reports.hpp"
#include "host/terminal.hpp"
#include "host/tick_clock.hpp"
#include "host/printing/print_jobs.hpp"
#include "host/screen_switch.hpp"
#include "pc/core/events.hpp"

namespace host {

// The terminal hung up or went away while the program waited for it.
struct TerminalGone : pc::MachineStop {
  TerminalGone() : MachineStop("the terminal went away") {}
};

// Ctrl-C (SIGINT) or SIGTERM asked the run to end.
struct RunEndedBySignal : pc::MachineStop {
  explicit RunEndedBySignal(int signal);
};

class TerminalHost : public pc::InputSource, public ChildScreenHost {
 public:
  // realTime is the real time the machine keeps; printJobs, where given,
  // tells whether a print job is in progress.
  TerminalHost(Terminal& terminal, TickClock realTime, bool monochromeAdapter,
               const PrintJobWatch* printJobs = nullptr);
  void idle(pc::Machine& machine) override;
  void busy(pc::Machine& machine) override;
  // The host's line below the PC screen, where the terminal has the row.
  void showHintLine(std::string text) { screen_.painter().showHintLine(std::move(text)); }
  // The PC screen at the terminal's top left instead of centred.
  void placeAtTopLeft(bool topLeft) { screen_.painter().placeAtTopLeft(topLeft); }
  // Said as a Linux program first shows (a resident program's hot key): on
  // the terminal's status line where it has one, else over the child's
  // last row until the child first writes.
  void sayOverChild(std::string text) { overChild_ = std::move(text); }
  TerminalSize childSize() const override { return ScreenSwitch::childSizeIn(terminal_.size()); }
  void attach(ChildScreen* screen, pc::Machine& machine) override;
  void childWrote(pc::Machine& machine) override;
  void keysReadOver(pc::Machine& machine) override;
  void waitForChild(pc::Machine& machine, int childOutput, int childNews) override;
  void childStopped(pc::Machine& machine) override;

  // Empty polls in a row, with the screen unchanged, before the source sleeps.
  static constexpr int kEmptyPollsBeforeSleep = 32;
  // Drawing happens at most this often while the program is busy.
  static constexpr int64_t kPaintIntervalNs = 15'000'000;
  // A busy program has the terminal read at most this often.
  static constexpr int64_t kBusyLookIntervalNs = 5'000'000;

 private:
  bool look(pc::Machine& machine, bool mayPaint = true);
  bool readTerminal(pc::Machine& machine);
  bool inputWithin(int milliseconds) const;
  void readAvailable();
  void queueEvent(pc::Machine& machine, const TerminalEvent& event);
  void queueSequence(const TerminalEvent& event);
  void queueKey(const std::optional<KeyStroke>& stroke, std::string bytes);
  void queueCharacter(uint32_t character, uint8_t modifiers, std::string bytes);
  bool feedKeys(pc::Machine& machine);
  bool paint(const pc::Machine& machine);
  bool childTakesMouse(const pc::Machine& machine) const;
  bool childWantsMouse() const;
  MouseReport onPcScreen(MouseReport report, const pc::Machine& machine);
  bool ticksWanted(const pc::Machine& machine) const;
  void sleepUntilInputOrTick(pc::Machine& machine, int childOutput, int childNews = -1);
  static void endIfAsked();

  Terminal& terminal_;
  const PrintJobWatch* printJobs_;
  std::optional<KeyDecoder> decoder_;  // made when the terminal first sends something
  ScreenSwitch screen_;  // the painter, or a Linux program as the foreground
  MouseTracker mouse_;
  TickClock realTime_;
  int64_t lastPaintNs_ = 0;
  int64_t lastLookNs_ = 0;
  int64_t lastPollNs_ = monotonicNs();  // the program last waited for input (or the run began)
  int emptyPolls_ = 0;
  bool pasting_ = false;             // between the terminal's paste start and end
  KeyQueue keys_;                    // typed, not yet fed to the machine
  uint64_t lastFileCalls_ = 0;
  std::string overChild_;            // to be said as a Linux program first shows
};

}  // namespace host
