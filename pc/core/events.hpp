#pragma once
// Hardware events queued for the machine and the sources that feed them.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace pc {

class Machine;

struct HardwareEvent {
  enum class Kind : uint8_t {
    ScanCode,      // a make or break code arriving at port 60h (IRQ 1)
    Tick,          // one timer tick (IRQ 0)
    MousePosition, // pointer moved to (x, y) in driver pixels
    MouseButtons,  // button bits now held: bit 0 left, bit 1 right, bit 2 middle
    TypedBytes,    // the bytes a terminal sent for the key whose scan codes follow
                   // (the machine keeps them, in order: Machine::queueTypedKey)
  };
  Kind kind = Kind::Tick;
  uint8_t scanCode = 0;
  uint8_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;

  static HardwareEvent scan(uint8_t code) { return {Kind::ScanCode, code, 0, 0, 0}; }
  static HardwareEvent tick() { return {Kind::Tick, 0, 0, 0, 0}; }
  static HardwareEvent mouseAt(int16_t px, int16_t py) { return {Kind::MousePosition, 0, 0, px, py}; }
  static HardwareEvent mouseButtons(uint8_t bits) { return {Kind::MouseButtons, 0, bits, 0, 0}; }
  static HardwareEvent typedBytes() { return {Kind::TypedBytes, 0, 0, 0, 0}; }
};

// Feeds the machine when a program polls for input and finds none. A source
// queues events on the machine (Machine::queue); it may block until the next
// event is due (interactive), or end the run (a script that is used up).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void idle(Machine& machine) = 0;
  // A program is busy and does not poll: asked now and then as its code
  // runs and its services are called. The source may queue events or end
  // the run, never wait.
  virtual void busy(Machine&) {}
  // Asked once, when a program first looks for a key and finds none: the
  // source may queue the keys a user typed ahead of it; true when it did.
  virtual bool typeAhead(Machine&) { return false; }
};

// Everything that stops the machine as a whole derives from MachineStop.
struct MachineStop : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A jump to an address where no code is placed, or a broken machine invariant.
struct MachineFault : MachineStop {
  using MachineStop::MachineStop;
};

// The input script is used up while a program still waits for input.
struct ScriptExhausted : MachineStop {
  explicit ScriptExhausted(const std::string& program)
      : MachineStop("input script used up while " + program + " waits for input"), waitingProgram(program) {}
  std::string waitingProgram;
};

}  // namespace pc
