/*
 * Draws a fixed test picture straight into text video memory, then echoes keys, so that a test can
 * read off the screen what the host delivered. The entry point sends one line through DOS before
 * it clears the screen, then draws the tail, the glyphs and the attributes, and acts on the
 * switches in the tail. The ending chosen at construction makes it fault before the first key is
 * read, or stay resident or return after Esc. The helpers keep no state: they take the machine and
 * either write its memory or raise an interrupt with a fresh register set.
 */
#include "probe_program.hpp"

#include <cstdio>
#include <string>

#include "pc/core/machine.hpp"

namespace hosttest {

namespace {

constexpr uint16_t kVideo = 0xB800;

// Rows and columns count from 0, and a cell is two bytes, character then attribute: row 13, column
// 0 starts at offset 2080. A shorter text leaves the end of a longer one standing, so callers
// whose text may shrink append blanks.
void put(pc::Machine& m, int row, int column, const std::string& text, uint8_t attribute = 0x07) {
  for (size_t i = 0; i < text.size(); ++i) {
    uint16_t at = static_cast<uint16_t>((row * 80 + column + static_cast<int>(i)) * 2);
    m.memory().write8(kVideo, at, static_cast<uint8_t>(text[i]));
    m.memory().write8(kVideo, static_cast<uint16_t>(at + 1), attribute);
  }
}

void writeStandardOutput(pc::Machine& m, const std::string& text) {
  for (char c : text) {
    pc::Regs r;
    r.ax = 0x0200;
    r.dx = static_cast<uint8_t>(c);
    m.interrupt(0x21, r);
  }
}

void clearScreen(pc::Machine& m) {
  for (uint16_t i = 0; i < 2000; ++i) m.memory().write16(kVideo, static_cast<uint16_t>(i * 2), 0x0720);
}

void showGlyphsAndColours(pc::Machine& m) {
  for (int c = 0; c < 256; ++c) {
    // 64 glyphs go on a row: c = 200 lands on row 6, column 8, offset 976.
    uint16_t at = static_cast<uint16_t>(((3 + c / 64) * 80 + c % 64) * 2);
    m.memory().write16(kVideo, at, static_cast<uint16_t>(0x0700 | c));
  }
  for (int a = 0; a < 256; ++a) {
    uint16_t at = static_cast<uint16_t>(((8 + a / 64) * 80 + a % 64) * 2);
    m.memory().write16(kVideo, at, static_cast<uint16_t>(a << 8 | 'x'));
  }
}

void showMouse(pc::Machine& m) {
  // Without a mouse driver the row stays blank, which tells a test that the driver is absent.
  if (!m.mouse()) return;
  pc::Regs r;
  r.ax = 0x0003;
  m.interrupt(0x33, r);
  char text[40];
  // The driver counts 8 units to a cell: DX 16 and CX 32 show as "02,04".
  std::snprintf(text, sizeof text, "MOUSE %02d,%02d B%d  ", r.dx / 8, r.cx / 8, r.bx);
  put(m, 15, 0, text);
}

bool keyReady(pc::Machine& m) {
  pc::Regs r;
  r.ax = 0x1100;
  m.interrupt(0x16, r);
  return !r.zero;
}

uint16_t readKey(pc::Machine& m) {
  pc::Regs r;
  r.ax = 0x1000;
  m.interrupt(0x16, r);
  return r.ax;
}

// The BIOS clock, as a program reads it.
void showTicks(pc::Machine& m) {
  put(m, 16, 0, "TICKS " + std::to_string(m.memory().read32(0x0040, 0x006C)) + "  ");
}

// A timer hook of a program that waits on ticks.
void hookUserTick(pc::Machine& m) {
  constexpr pc::FarPtr kHook{0x0000, 0xC800};  // where no DOS memory lies
  m.place(kHook, "probe tick hook", [](pc::Regs&) {});
  m.setVector(0x1C, kHook);
}

// Starts a print job on the standard printer handle (4) and leaves it open.
void startPrinting(pc::Machine& m, uint16_t dataSeg) {
  const std::string text = "PRINTING\r\n";
  for (size_t i = 0; i < text.size(); ++i) m.memory().write8(dataSeg, static_cast<uint16_t>(i), static_cast<uint8_t>(text[i]));
  pc::Regs r;
  r.ax = 0x4000;
  r.bx = 4;
  r.cx = static_cast<uint16_t>(text.size());
  r.ds = dataSeg;
  r.dx = 0;
  m.interrupt(0x21, r);
}

// Function 31h keeps DX paragraphs of 16 bytes: 0x0200 keeps 8 KiB. AL is the exit code, 0.
void stayResident(pc::Machine& m) {
  pc::Regs r;
  r.ax = 0x3100;
  r.dx = 0x0200;
  m.interrupt(0x21, r);
}

}  // namespace

int ProbeProgram::main(pc::Machine& m, const pc::ProcessInfo& process) {
  writeStandardOutput(m, "HOSTPROBE\r\n");
  clearScreen(m);
  put(m, 0, 0, "TAIL:[" + process.tail + "]");
  showGlyphsAndColours(m);
  if (process.tail.find("/H") != std::string::npos) hookUserTick(m);
  if (process.tail.find("/P") != std::string::npos) startPrinting(m, process.dataSeg);
  if (ending_ == Ending::Fault) {
    pc::Regs r;
    m.jump({0x0000, 0x0123}, r);
  }
  if (m.mouse()) {
    pc::Regs r;
    r.ax = 0x0001;
    m.interrupt(0x33, r);
  }
  std::string typed;
  for (;;) {
    while (!keyReady(m)) showMouse(m);
    uint16_t key = readKey(m);
    char text[40];
    std::snprintf(text, sizeof text, "KEY %04X  ", key);
    put(m, 13, 0, text);
    showTicks(m);
    // Esc leaves after its code and the ticks are shown but before the typed row is written, so a
    // run of Esc alone has no "TYPED:" row.
    if ((key & 0xFF) == 0x1B) break;
    if ((key & 0xFF) >= 0x20 && (key & 0xFF) < 0x7F) typed += static_cast<char>(key & 0xFF);
    put(m, 14, 0, "TYPED:" + typed);
  }
  if (ending_ == Ending::StayResidentOnEsc) stayResident(m);
  return 0;
}

}  // namespace hosttest
