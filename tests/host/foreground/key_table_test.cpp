// The keyboard's one table seen from each of its users: a key typed in a key
// script reaches the BIOS as the code a DOS program reads, the terminal's
// report of the same key types the same scan codes, and the BIOS code goes
// to a Linux child as an xterm's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input/keys.hpp"
#include "pc/keyboard/keys.hpp"
#include "pc/script/keyscript.hpp"
#include "tests/pc/bios/bios_machine.hpp"
#include "xterm_bytes.hpp"

namespace {

using Codes = std::vector<uint8_t>;
using pc::keys::KeyRow;
using pc::keys::kKeyRows;

// The scan codes of a script of one step.
Codes ScriptCodes(const std::string& script) {
  pc::KeyScript steps;
  std::string error = pc::parseKeyScript(script, steps);
  EXPECT_EQ(error, "") << script;
  EXPECT_EQ(steps.size(), 1u) << script;
  Codes codes;
  for (const pc::ScriptStep& s : steps)
    for (const pc::HardwareEvent& e : s.events) codes.push_back(e.scanCode);
  return codes;
}

// What INT 16h function 10h returns once the BIOS has had the scan codes.
uint16_t BiosKeyFor(const Codes& codes) {
  std::unique_ptr<pc::Machine> m = biostest::biosMachine();
  for (uint8_t c : codes) m->queue(pc::HardwareEvent::scan(c));
  m->deliverPending();
  return biostest::call(*m, 0x16, 0x1000).ax;
}

Codes TerminalCodes(const std::optional<host::KeyStroke>& stroke) {
  return stroke ? host::scanCodesFor(*stroke) : Codes{};
}

struct KeyTrip {
  const char* name;
  const char* script;      // a key-script token
  uint16_t biosKey;        // what a DOS program reads for it
  const char* capability;  // the terminfo capability a terminal reports it by; "" none
  uint32_t character;      // or the character a terminal sends for it; 0 none
  const char* xterm;       // what a Linux child receives
};

class KeyTrips : public testing::TestWithParam<KeyTrip> {};

TEST_P(KeyTrips, ScriptBiosTerminalAndChildAgree) {
  const KeyTrip& k = GetParam();
  Codes typed = ScriptCodes(k.script);
  uint16_t biosKey = BiosKeyFor(typed);
  EXPECT_EQ(biosKey, k.biosKey);
  if (*k.capability) {
    EXPECT_EQ(TerminalCodes(host::keyStrokeForCapability(k.capability)), typed);
  }
  if (k.character) {
    EXPECT_EQ(TerminalCodes(host::keyStrokeForCharacter(k.character)), typed);
  }
  EXPECT_EQ(xtermtest::Printable(xtermtest::BytesFor(biosKey, 0)), xtermtest::Printable(k.xterm));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTrips,
    testing::Values(
        KeyTrip{"Esc", "Esc", 0x011B, "", 0x1B, "\033"}, KeyTrip{"Enter", "Enter", 0x1C0D, "kent", '\r', "\r"},
        KeyTrip{"Tab", "Tab", 0x0F09, "", '\t', "\t"}, KeyTrip{"ShiftTab", "S-Tab", 0x0F00, "kcbt", 0, "\033[Z"},
        KeyTrip{"Backspace", "Bksp", 0x0E08, "kbs", 0x7F, "\x7f"}, KeyTrip{"Up", "Up", 0x48E0, "kcuu1", 0, "\033[A"},
        KeyTrip{"CtrlUp", "C-Up", 0x8DE0, "kUP5", 0, "\033[1;5A"},
        KeyTrip{"CtrlRight", "C-Right", 0x74E0, "kRIT5", 0, "\033[1;5C"},
        KeyTrip{"Home", "Home", 0x47E0, "khome", 0, "\033[H"},
        KeyTrip{"KeypadPgDn", "PgDn", 0x51E0, "kc3", 0, "\033[6~"},
        KeyTrip{"Del", "Del", 0x53E0, "kdch1", 0, "\033[3~"},
        KeyTrip{"AltUp", "A-Up", 0x9800, "kUP3", 0, "\033[1;3A"},
        KeyTrip{"ShiftF1", "S-F1", 0x5400, "kf13", 0, "\033[1;2P"},
        KeyTrip{"CtrlF5", "C-F5", 0x6200, "kf29", 0, "\033[15;5~"},
        KeyTrip{"AltF2", "A-F2", 0x6900, "kf50", 0, "\033[1;3Q"},
        KeyTrip{"F11", "F11", 0x8500, "kf11", 0, "\033[23~"},
        KeyTrip{"F12HasNoTerminalKey", "F12", 0x8600, "", 0, "\033[24~"},
        KeyTrip{"TerminalF12IsPrtSc", "PrtSc", 0x372A, "kf12", 0, "*"},
        KeyTrip{"CtrlPrtScIsNotSent", "C-PrtSc", 0x7200, "kf36", 0, "<none>"},
        KeyTrip{"Letter", "a", 0x1E61, "", 'a', "a"}, KeyTrip{"ShiftedLetter", "A", 0x1E41, "", 'A', "A"},
        KeyTrip{"CtrlLetter", "C-c", 0x2E03, "", 0x03, "\x03"}, KeyTrip{"AltLetter", "A-x", 0x2D00, "", 0, "\033x"},
        KeyTrip{"AltDigit", "A-3", 0x7A00, "", 0, "\0333"}, KeyTrip{"ShiftedDigit", "#", 0x0423, "", '#', "#"},
        KeyTrip{"Space", "Space", 0x3920, "", ' ', " "}),
    [](const testing::TestParamInfo<KeyTrip>& info) { return std::string(info.param.name); });

TEST(KeyTable, EveryKeyScriptNameTypesItsKey) {
  for (const KeyRow& k : kKeyRows) {
    if (k.scriptName.empty()) continue;
    uint8_t scan = k.scanCode;
    auto release = static_cast<uint8_t>(scan | 0x80);
    Codes codes = pc::keys::isGreyKey(k.xterm) ? Codes{0xE0, scan, 0xE0, release} : Codes{scan, release};
    EXPECT_EQ(ScriptCodes(std::string(k.scriptName)), codes) << k.scriptName;
  }
}

TEST(KeyTable, EveryModifierPrefixHoldsItsKeyAroundAnother) {
  for (const KeyRow& k : kKeyRows) {
    if (k.scriptPrefix.empty()) continue;
    uint8_t held = k.scanCode;
    EXPECT_EQ(ScriptCodes(std::string(k.scriptPrefix) + "Esc"), (Codes{held, 0x01, 0x81, static_cast<uint8_t>(held | 0x80)}))
        << k.scriptPrefix;
  }
}

// Every printable character: typed from a script and from the terminal, the
// same key with the same Shift, and the BIOS gives the character back.
TEST(KeyTable, EveryCharacterIsTypedAlikeAndReadBack) {
  for (char c = 0x20; c < 0x7F; ++c) {
    std::string quoted = c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    Codes typed = ScriptCodes("\"" + quoted + "\"");
    EXPECT_EQ(TerminalCodes(host::keyStrokeForCharacter(static_cast<uint32_t>(c))), typed) << c;
    EXPECT_EQ(BiosKeyFor(typed) & 0xFF, static_cast<uint8_t>(c)) << c;
  }
}

// A capability the table gives a key: it reports that key.
void ExpectReports(std::string_view capability, const host::KeyStroke& stroke) {
  if (capability.empty()) return;
  EXPECT_EQ(host::keyStrokeForCapability(std::string(capability)), stroke) << capability;
}

TEST(KeyTable, EveryTerminalCapabilityReportsItsKey) {
  for (const KeyRow& k : kKeyRows) {
    const pc::keys::TerminalNames& t = k.terminal;
    host::KeyStroke alone{k.scanCode, 0}, shifted{k.scanCode, host::kShift};
    ExpectReports(t.alone, alone);
    ExpectReports(t.keypad, alone);
    ExpectReports(t.shifted, shifted);
    if (!t.modified.empty()) ExpectReports(std::string(t.modified) + "2", shifted);
    if (t.function != 0) ExpectReports("kf" + std::to_string(t.function), alone);
  }
}

}  // namespace
