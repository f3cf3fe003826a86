// What the terminal sends, decoded: characters, the keys of the terminfo
// entry, mouse reports in both forms, and bytes that wait for the rest of a
// sequence until the escape delay has passed.
#include <gtest/gtest.h>

#include <curses.h>

#include "host/input/key_decoder.hpp"
#include "host/input/keys.hpp"
#include "host/paint/terminal_capabilities.hpp"

namespace {

using host::KeyDecoder;
using host::TerminalEvent;
using Kind = TerminalEvent::Kind;

KeyDecoder xtermLike() {
  return KeyDecoder({{"\033OA", "kcuu1"}, {"\033[1;5A", "kUP5"}, {"\033[2~", "kich1"}, {"\033[2;5~", "kIC5"},
                     {"\033OP", "kf1"}, {"\177", "kbs"}},
                    "\033[<");
}

// Everything the bytes give once the escape delay is over.
std::vector<TerminalEvent> decodeAll(KeyDecoder& d, const std::string& bytes) {
  d.feed(bytes);
  std::vector<TerminalEvent> events;
  while (std::optional<TerminalEvent> e = d.next(true)) events.push_back(*e);
  return events;
}

std::string describe(const std::vector<TerminalEvent>& events) {
  std::string text;
  for (const TerminalEvent& e : events) {
    if (!text.empty()) text += " ";
    if (e.kind == Kind::Key) text += e.key.empty() ? "unnamed" : e.key;
    if (e.kind == Kind::Character) text += "U+" + std::to_string(e.character);
    if (e.kind == Kind::Mouse) {
      text += "mouse " + std::to_string(e.mouse.row) + "," + std::to_string(e.mouse.column) + " " +
              std::to_string(e.mouse.state);
      if (e.mouse.modifiers != 0) text += " held " + std::to_string(e.mouse.modifiers);
    }
  }
  return text;
}

std::string mouse(int row, int column, unsigned long state) {
  return "mouse " + std::to_string(row) + "," + std::to_string(column) + " " + std::to_string(state);
}

TEST(KeyDecoder, CharactersKeysAndMouseReports) {
  struct Case {
    const char* bytes;
    std::string events;
  };
  for (const Case& c : {
           Case{"aQ", "U+97 U+81"},
           Case{"\xC3\xA9\xE2\x96\x92", "U+233 U+9618"},                   // é ▒
           Case{"\033OA\033[1;5A", "kcuu1 kUP5"},
           Case{"\033[2~\033[2;5~", "kich1 kIC5"},                       // the shorter and the longer one
           Case{"\177", "kbs"},
           Case{"\033x", "U+27 U+120"},                                  // Alt-x comes as Esc and x
           Case{"\033", "U+27"},                                         // Esc alone, once the delay is over
           Case{"\033[Z\033[1;2Pq\033Ox", "unnamed unnamed U+113 unnamed"},  // not in the entry
           Case{"\033[2", "U+27 U+91 U+50"},                            // begun only: its characters
           Case{"\033O1", "U+27 U+79 U+49"},                            // Alt-O, then 1
           Case{"\033[<0;10;5M\033[<32;21;8M\033[<0;21;8m", mouse(4, 9, BUTTON1_PRESSED) + " " +
                                                                mouse(7, 20, REPORT_MOUSE_POSITION) + " " +
                                                                mouse(7, 20, BUTTON1_RELEASED)},
           Case{"\033[<2;1;1M\033[<35;31;11M\033[<64;3;3M", mouse(0, 0, BUTTON3_PRESSED) + " " +
                                                               mouse(10, 30, REPORT_MOUSE_POSITION) + " " +
                                                               mouse(2, 2, BUTTON4_PRESSED)},
           Case{"\033[M *%\033[M#*%", mouse(4, 9, BUTTON1_PRESSED) + " " +
                                      mouse(4, 9, BUTTON1_RELEASED | BUTTON2_RELEASED | BUTTON3_RELEASED)},
           Case{"\033[<20;10;5M\033[M(*%\033[<81;1;1M", mouse(4, 9, BUTTON1_PRESSED) + " held 5 " +  // Ctrl-Shift
                                                           mouse(4, 9, BUTTON1_PRESSED) + " held 2 " +  // Alt
                                                           mouse(0, 0, BUTTON5_PRESSED) + " held 4"},   // Ctrl, the wheel
           Case{"\033[<0;1x", "unnamed"},                                // a report gone wrong: a sequence still
           Case{"\033[<0;0;99999M\033[M  \x20", mouse(1023, 0, BUTTON1_PRESSED) + " " +
                                                   mouse(0, 0, BUTTON1_PRESSED)},  // beyond any screen: kept within
           Case{"\xFF" "b", "U+65533 U+98"},                             // not UTF-8
       }) {
    KeyDecoder d = xtermLike();
    EXPECT_EQ(describe(decodeAll(d, c.bytes)), c.events) << c.bytes;
  }
}

// Each event keeps the bytes the terminal sent for it.
TEST(KeyDecoder, EveryEventKeepsItsBytes) {
  KeyDecoder d = xtermLike();
  std::string all;
  for (const TerminalEvent& e : decodeAll(d, "a\xE4\xB8\xAD\033[1;5A\033[15;6~\033[<4;1;1M\033\xFF")) all += "[" + e.bytes + "]";
  EXPECT_EQ(all, "[a][\xE4\xB8\xAD][\033[1;5A][\033[15;6~][\033[<4;1;1M][\033][\xFF]");
}

// The beginning of a sequence waits for the rest, across reads, until the
// escape delay is over.
TEST(KeyDecoder, ABegunSequenceWaitsForTheRest) {
  KeyDecoder d = xtermLike();
  for (const char* part : {"\033", "[", "1;", "5"}) {
    d.feed(part);
    EXPECT_FALSE(d.next(false)) << part;
    EXPECT_TRUE(d.waiting());
  }
  d.feed("A");
  EXPECT_EQ(describe({*d.next(false)}), "kUP5");
  EXPECT_FALSE(d.waiting());

  d.feed("\033[<0;1");
  EXPECT_FALSE(d.next(false));
  d.feed("0;5M");
  EXPECT_EQ(describe({*d.next(false)}), mouse(4, 9, BUTTON1_PRESSED));

  d.feed("\xE2\x96");
  EXPECT_FALSE(d.next(false));
  d.feed("\x92");
  EXPECT_EQ(describe({*d.next(false)}), "U+9618");

  d.feed("\033[2");
  EXPECT_FALSE(d.next(false));
  EXPECT_EQ(describe(decodeAll(d, "")), "U+27 U+91 U+50");  // the delay is over: as it stands
}

TEST(KeyDecoder, WithoutAMouseReportsAreCharacters) {
  KeyDecoder d({{"\033OA", "kcuu1"}}, "");
  EXPECT_EQ(describe(decodeAll(d, "\033[M *%")), "unnamed U+32 U+42 U+37");
}

// The keys of a real entry, the extended ones included, without the mouse.
TEST(KeyDecoder, TheEntrysKeySequences) {
  ASSERT_TRUE(host::setUpTerminfo("xterm-256color", -1));
  std::vector<host::KeySequence> keys = host::terminalKeySequences();
  host::releaseTerminfo();
  auto has = [&](const std::string& bytes, const std::string& name) {
    for (const auto& k : keys)
      if (k.first == bytes && k.second == name) return true;
    return false;
  };
  EXPECT_TRUE(has("\033OA", "kcuu1"));
  EXPECT_TRUE(has("\033[1;6P", "kf37"));
  EXPECT_TRUE(has("\033[1;5A", "kUP5"));
  EXPECT_TRUE(has("\033[5;5~", "kPRV5"));
  // Out of application mode too, as after a program's soft reset of the terminal.
  EXPECT_TRUE(has("\033[A", "kcuu1"));
  EXPECT_TRUE(has("\033[D", "kcub1"));
  EXPECT_TRUE(has("\033[H", "khome"));
  for (const auto& k : keys) EXPECT_NE(k.second, "kmous");
}

// Keys by their terminfo names as the scan codes of the PC keyboard.
TEST(Keys, ByCapabilityName) {
  struct Case {
    const char* name;
    std::vector<uint8_t> codes;
  };
  for (const Case& c : {Case{"kcuu1", {0xE0, 0x48, 0xE0, 0xC8}}, Case{"kpp", {0xE0, 0x49, 0xE0, 0xC9}},
                        Case{"kbs", {0x0E, 0x8E}}, Case{"kcbt", {0x2A, 0x0F, 0x8F, 0xAA}}, Case{"kf1", {0x3B, 0xBB}},
                        Case{"kf12", {0x37, 0xB7}}, Case{"kf37", {0x1D, 0x2A, 0x3B, 0xBB, 0xAA, 0x9D}},
                        Case{"kUP5", {0x1D, 0xE0, 0x48, 0xE0, 0xC8, 0x9D}},
                        Case{"kDC7", {0x1D, 0x38, 0xE0, 0x53, 0xE0, 0xD3, 0xB8, 0x9D}},
                        Case{"kf0", {}}, Case{"kf64", {}}, Case{"kpADD", {}}, Case{"kxIN", {}}}) {
    std::optional<host::KeyStroke> stroke = host::keyStrokeForCapability(c.name);
    EXPECT_EQ(stroke ? host::scanCodesFor(*stroke) : std::vector<uint8_t>{}, c.codes) << c.name;
  }
}

}  // namespace
