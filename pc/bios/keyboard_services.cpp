// INT 16h: the keyboard services. Waiting for a key and finding none are
// idle polls, which let the machine's input source feed it.
#include <algorithm>
#include <array>
#include <optional>

#include "pc/bios/data_area.hpp"
#include "pc/bios/keyboard_buffer.hpp"
#include "pc/bios/keyboard_layout.hpp"
#include "pc/bios/services.hpp"

namespace pc {

namespace {

constexpr uint16_t kKeyboardServicesEntry = 0xE82E;
constexpr uint8_t kLastStandardScan = 0x84;

// The word a function returns for a stored key: the standard functions pass
// over the keys of the enhanced keyboard and give the grey keys with
// character 00h, as the keypad's; the extended ones give the first with
// character 00h and the grey keys with E0h.
std::optional<uint16_t> asStandard(uint16_t key) {
  uint8_t scan = key >> 8;
  if (scan > kLastStandardScan) return std::nullopt;
  if ((key & 0xFF) == kEnhancedOnly && scan != 0) return std::nullopt;
  if ((key & 0xFF) == kGreyKey && scan != 0) return static_cast<uint16_t>(key & 0xFF00);
  return key;
}

std::optional<uint16_t> asExtended(uint16_t key) {
  if ((key & 0xFF) == kEnhancedOnly && (key >> 8) != 0) return static_cast<uint16_t>(key & 0xFF00);
  return key;
}

using KeyView = std::optional<uint16_t> (*)(uint16_t);

// The first key the view returns, passing over (and removing) the others.
std::optional<uint16_t> nextKey(KeyboardBuffer& buffer, KeyView view) {
  while (!buffer.empty()) {
    if (auto key = view(buffer.front())) return key;
    buffer.pop();
  }
  return std::nullopt;
}

void waitForKey(Bios& bios, Regs& r, KeyView view) {
  Machine& m = bios.machine();
  KeyboardBuffer buffer(m.memory());
  m.sti();
  for (;;) {
    if (auto key = nextKey(buffer, view)) {
      m.typedKeys().takenFromBuffer(buffer.front(), *key);
      buffer.pop();
      r.ax = *key;
      return;
    }
    m.idlePoll();
    m.deliverPending();
  }
}

void reportKey(Bios& bios, Regs& r, KeyView view) {
  Machine& m = bios.machine();
  KeyboardBuffer buffer(m.memory());
  auto key = nextKey(buffer, view);
  if (!key && m.takeTypeAhead()) key = nextKey(buffer, view);
  r.zero = !key;
  if (key)
    r.ax = *key;
  else
    m.idlePoll();
}

void readKey(Bios& bios, Regs& r) { waitForKey(bios, r, asStandard); }
void keyReady(Bios& bios, Regs& r) { reportKey(bios, r, asStandard); }
void readExtendedKey(Bios& bios, Regs& r) { waitForKey(bios, r, asExtended); }
void extendedKeyReady(Bios& bios, Regs& r) { reportKey(bios, r, asExtended); }

// Function 05h: the key in CX is stored as if typed; AL 01h when the buffer
// is full. It is no typed key (pc/core/typed_keys.hpp).
void storeKey(Bios& bios, Regs& r) { r.setAl(KeyboardBuffer(bios.machine().memory()).push(r.cx) ? 0x00 : 0x01); }

void shiftFlags(Bios& bios, Regs& r) { r.setAl(bda::read8(bios.machine().memory(), bda::kShiftFlags)); }

// AH: left Ctrl and left Alt held (bits 0, 1), the lock keys held (4-6) and
// SysReq held (7).
void extendedShiftFlags(Bios& bios, Regs& r) {
  shiftFlags(bios, r);
  uint8_t held = bda::read8(bios.machine().memory(), bda::kShiftHeld);
  r.setAh(static_cast<uint8_t>((held & 0x73) | (held & 0x04) << 5));
}

using KeyboardFunction = void (*)(Bios&, Regs&);

struct Entry {
  uint8_t function;
  KeyboardFunction run;
};

constexpr std::array<Entry, 7> kFunctions{{
    {0x00, readKey},
    {0x01, keyReady},
    {0x02, shiftFlags},
    {0x05, storeKey},
    {0x10, readExtendedKey},
    {0x11, extendedKeyReady},
    {0x12, extendedShiftFlags},
}};

void keyboardService(Bios& bios, Regs& r) {
  bios.count(0x16, r.ah());
  auto it = std::find_if(kFunctions.begin(), kFunctions.end(), [&r](const Entry& e) { return e.function == r.ah(); });
  if (it != kFunctions.end()) it->run(bios, r);
}

}  // namespace

void installKeyboardServices(Bios& bios) {
  placeService(bios, 0x16, kKeyboardServicesEntry, "BIOS keyboard services",
               [&bios](Regs& r) { keyboardService(bios, r); });
}

}  // namespace pc
