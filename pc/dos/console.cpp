#include "pc/dos/console.hpp"

#include <utility>
#include <vector>

namespace pc {

namespace {
constexpr uint8_t kBackspace = 0x08, kTab = 0x09, kLineFeed = 0x0A, kEnter = 0x0D, kEscape = 0x1B, kBell = 0x07;
constexpr uint16_t kBiosData = 0x0040, kActivePage = 0x0062;
}  // namespace

Console::Console(Machine& machine) : machine_(machine) {}

bool Console::biosKeyReady() {
  Regs r;
  r.setAh(0x01);
  machine_.interrupt(0x16, r);
  return !r.zero;
}

uint8_t Console::takeBiosKey() {
  Regs r;
  r.setAh(0x00);
  uint64_t handedOut = machine_.typedKeys().handedOut();
  machine_.interrupt(0x16, r);
  keyTyped_ = machine_.typedKeys().typedSince(handedOut, r.ax);
  if (r.al() == 0) pendingScan_ = r.ah();
  return r.al();
}

uint8_t Console::readKey() {
  if (pendingScan_) return *std::exchange(pendingScan_, std::nullopt);
  for (;;) {
    if (biosKeyReady()) return takeBiosKey();
    Regs idle;
    machine_.interrupt(0x28, idle);
  }
}

bool Console::keyReady() { return pendingScan_ || biosKeyReady(); }

std::optional<uint8_t> Console::keyIfReady() {
  if (pendingScan_ || biosKeyReady()) return readKey();
  return std::nullopt;
}

void Console::flush() {
  pendingScan_.reset();
  while (biosKeyReady()) takeBiosKey();
  pendingScan_.reset();
}

uint8_t Console::activePage() const { return machine_.memory().read8(kBiosData, kActivePage); }

uint8_t Console::column() {
  Regs r;
  r.setAh(0x03);
  r.setBh(activePage());
  machine_.interrupt(0x10, r);
  return r.dl();
}

void Console::teletype(uint8_t c) {
  Regs r;
  r.setAh(0x0E);
  r.setAl(c);
  r.setBh(activePage());
  r.setBl(0x07);
  machine_.interrupt(0x10, r);
}

// A tab moves to the next multiple of 8 on the screen; the copy keeps the tab.
void Console::write(uint8_t c) {
  if (sink_)
    sink_(std::span(&c, 1));
  else
    output_.push_back(static_cast<char>(c));
  if (!onScreen_) return;
  if (c != kTab) {
    teletype(c);
    return;
  }
  int spaces = 8 - column() % 8;
  for (int i = 0; i < spaces; ++i) teletype(' ');
}

// Off the screen the copy takes the run whole; on it, each character in turn
// goes to the copy and the screen.
void Console::write(std::span<const uint8_t> text) {
  if (onScreen_) {
    for (uint8_t c : text) write(c);
  } else if (sink_) {
    sink_(text);
  } else {
    output_.append(text.begin(), text.end());
  }
}

// Echoes a character of line input and returns how many columns it took:
// control characters show as ^X.
int Console::echo(uint8_t c) {
  if (c == kTab) {
    int width = 8 - column() % 8;
    write(c);
    return width;
  }
  if (c < 0x20) {
    write('^');
    write(static_cast<uint8_t>(c + 0x40));
    return 2;
  }
  write(c);
  return 1;
}

void Console::erase(int width) {
  for (int i = 0; i < width; ++i) {
    write(kBackspace);
    write(' ');
    write(kBackspace);
  }
}

void Console::readLine(uint16_t seg, uint16_t off) {
  Memory& m = machine_.memory();
  uint8_t max = m.read8(seg, off);
  if (max == 0) return;
  std::vector<int> widths;  // columns each character's echo took
  std::string line;         // the text as this function wrote it
  bool typed = true;        // every key of the line was typed
  auto text = [&](size_t i) { return static_cast<uint16_t>(off + 2 + i); };
  for (;;) {
    uint8_t c = readKey();
    typed = typed && keyTyped_;
    if (c == 0) {
      readKey();  // the editing keys of the template are not supported: dropped
    } else if (c == kEnter) {
      m.write8(seg, text(widths.size()), kEnter);
      write(kEnter);
      break;
    } else if (c == kBackspace) {
      if (widths.empty()) continue;
      erase(widths.back());
      widths.pop_back();
      line.pop_back();
    } else if (c == kEscape) {
      write('\\');
      write(kEnter);
      write(kLineFeed);
      widths.clear();
      line.clear();
    } else if (widths.size() + 1 >= max) {
      write(kBell);
    } else {
      m.write8(seg, text(widths.size()), c);
      line.push_back(static_cast<char>(c));
      widths.push_back(echo(c));
    }
  }
  m.write8(seg, static_cast<uint16_t>(off + 1), static_cast<uint8_t>(widths.size()));
  if (typed) typedLine_ = TypedLine{typedLine_.count + 1, line};
}

std::string Console::takeOutput() { return std::exchange(output_, std::string()); }

ConsoleDevice Console::device() {
  return ConsoleDevice{[this] { return readKey(); }, [this](uint8_t c) { write(c); }, [this] { return keyReady(); },
                       [this](std::span<const uint8_t> text) { write(text); }};
}

}  // namespace pc
