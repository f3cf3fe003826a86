#pragma once
// DOS's console: keys come from the BIOS through INT 16h, characters go out
// through INT 10h teletype on the active page and into the standard output
// copy. While DOS waits for a key it issues INT 28h, so that resident
// programs may run. The last line of buffered input made only of typed keys
// is kept outside the PC's memory (pc/core/typed_keys.hpp), so that the
// prompt can tell a line the user typed from one DOS code made up.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/dos/filesystem.hpp"
#include "pc/dos/typed_line.hpp"

namespace pc {

class Console {
 public:
  explicit Console(Machine& machine);

  // Waits for a key without echo. A key without a character comes as 0, and
  // its scan code is the next character read.
  uint8_t readKey();
  // Asks the BIOS once whether a key waits.
  bool keyReady();
  // Takes a key when one waits (function 06h with DL = FFh).
  std::optional<uint8_t> keyIfReady();
  // Throws away the keys that wait.
  void flush();

  void write(uint8_t c);
  // A run of characters, as a write to the CON device gives them.
  void write(std::span<const uint8_t> text);
  // Buffered line input (function 0Ah) into the buffer at seg:off: its
  // maximum at 0, the count typed at 1, the text and CR from 2.
  void readLine(uint16_t seg, uint16_t off);
  const TypedLine& lastTypedLine() const { return typedLine_; }

  std::string takeOutput();
  // The copy's bytes go to sink as they are written instead of being kept.
  void setOutputSink(std::function<void(std::span<const uint8_t>)> sink) { sink_ = std::move(sink); }
  // False: the characters written go to the copy alone, not on the screen.
  void setOutputOnScreen(bool shown) { onScreen_ = shown; }
  // The CON device as the file side uses it, with this same code.
  ConsoleDevice device();

 private:
  bool biosKeyReady();
  uint8_t takeBiosKey();
  uint8_t activePage() const;
  uint8_t column();
  void teletype(uint8_t c);
  int echo(uint8_t c);
  void erase(int width);

  Machine& machine_;
  std::optional<uint8_t> pendingScan_;
  bool keyTyped_ = false;  // the key readKey gave last was typed
  TypedLine typedLine_;
  std::string output_;
  std::function<void(std::span<const uint8_t>)> sink_;
  bool onScreen_ = true;
};

}  // namespace pc
