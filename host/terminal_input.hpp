#pragma once
// The interactive input source: on each idle poll it reads the terminal
// without waiting, turns keys and mouse reports into hardware events, queues
// a timer tick for each 1/18.2 s of real time that passed and brings the
// terminal up to date with the screen. After a run of empty polls it sleeps
// until input arrives or the next tick is due, so a waiting program costs no CPU.
#include <cstdint>

#include "host/mouse_reports.hpp"
#include "host/painter.hpp"
#include "host/terminal.hpp"
#include "host/tick_clock.hpp"
#include "pc/core/events.hpp"

namespace host {

class TerminalInput : public pc::InputSource {
 public:
  TerminalInput(Terminal& terminal, bool monochromeAdapter);
  void idle(pc::Machine& machine) override;

  // Empty polls in a row, with the screen unchanged, before the source sleeps.
  static constexpr int kEmptyPollsBeforeSleep = 32;
  // Drawing happens at most this often while the program is busy.
  static constexpr int64_t kPaintIntervalNs = 15'000'000;

 private:
  bool readTerminal(pc::Machine& machine);
  bool readOne(pc::Machine& machine, bool& gotSomething);
  void queueKey(pc::Machine& machine, uint32_t character, bool isKeyCode);
  void queueMouse(pc::Machine& machine);
  void queueTicks(pc::Machine& machine);
  bool paint(const pc::Machine& machine);
  void sleepUntilInputOrTick();

  Terminal& terminal_;
  ScreenPainter painter_;
  MouseTracker mouse_;
  TickClock clock_;
  int64_t lastPaintNs_ = 0;
  int emptyPolls_ = 0;
  uint64_t lastFileCalls_ = 0;
};

}  // namespace host
