// The sequences the painter sends are the terminal's own: each one read from
// the entry is what terminfo gives for its capability name, for the terminal
// types the host is used in and one without colours or rep.
#include <gtest/gtest.h>

#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "host/paint/terminal_capabilities.hpp"

namespace {

using host::TerminalCapabilities;

// A string of the entry by its name, its delays ("$<5>", tested below) left out.
std::string byName(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return host::withoutPadding(value);
}

// Each field beside the capability it holds.
std::vector<std::pair<const char*, std::string TerminalCapabilities::*>> stringFields() {
  return {{"cup", &TerminalCapabilities::cursorAddress}, {"hpa", &TerminalCapabilities::columnAddress},
          {"vpa", &TerminalCapabilities::rowAddress},    {"cuf", &TerminalCapabilities::right},
          {"cub", &TerminalCapabilities::left},          {"cuu", &TerminalCapabilities::up},
          {"cud", &TerminalCapabilities::down},          {"cuf1", &TerminalCapabilities::rightOne},
          {"cub1", &TerminalCapabilities::leftOne},      {"cuu1", &TerminalCapabilities::upOne},
          {"cr", &TerminalCapabilities::carriageReturn}, {"clear", &TerminalCapabilities::clearScreen},
          {"el", &TerminalCapabilities::clearToEnd},     {"rep", &TerminalCapabilities::repeat},
          {"csr", &TerminalCapabilities::scrollRegion},  {"ind", &TerminalCapabilities::scrollUpOne},
          {"indn", &TerminalCapabilities::scrollUpMany}, {"ri", &TerminalCapabilities::scrollDownOne},
          {"rin", &TerminalCapabilities::scrollDownMany}, {"il1", &TerminalCapabilities::insertLine},
          {"il", &TerminalCapabilities::insertLines},    {"ich", &TerminalCapabilities::insertCharacters},
          {"dl1", &TerminalCapabilities::deleteLine},
          {"dl", &TerminalCapabilities::deleteLines},    {"setaf", &TerminalCapabilities::foreground},
          {"setab", &TerminalCapabilities::background},  {"sgr0", &TerminalCapabilities::resetRendition},
          {"civis", &TerminalCapabilities::cursorInvisible}, {"cnorm", &TerminalCapabilities::cursorNormal}};
}

// Each rendition's sequences beside the capabilities they are; one without
// a sequence to turn it off alone has none.
struct RenditionField {
  const char* on;
  const char* off;
  host::Rendition rendition;
};
std::vector<RenditionField> renditionFields() {
  return {{"bold", nullptr, host::kBold},
          {"blink", nullptr, host::kBlink},
          {"smul", "rmul", host::kUnderline},
          {"rev", nullptr, host::kReverse}};
}

class EntryStrings : public ::testing::TestWithParam<const char*> {};

TEST_P(EntryStrings, AreTheCapabilitiesOfTheirNames) {
  std::optional<TerminalCapabilities> caps = host::capabilitiesOfType(GetParam());
  if (!caps) GTEST_SKIP() << "no terminfo entry for " << GetParam();
  int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(nowhere, 0);
  TERMINAL* previous = cur_term;
  int status = 0;
  ASSERT_EQ(setupterm(GetParam(), nowhere, &status), OK);
  for (const auto& [name, field] : stringFields()) EXPECT_EQ((*caps).*field, byName(name)) << name;
  for (const RenditionField& r : renditionFields()) {
    EXPECT_EQ(caps->sequencesOf(r.rendition).on, byName(r.on)) << r.on;
    EXPECT_EQ(caps->sequencesOf(r.rendition).off, r.off ? byName(r.off) : "") << r.on;
  }
  EXPECT_EQ(caps->colours, std::max(tigetnum(const_cast<char*>("colors")), 0));
  EXPECT_EQ(caps->pairs, std::max(tigetnum(const_cast<char*>("pairs")), 0));
  del_curterm(set_curterm(previous));
  close(nowhere);
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, EntryStrings,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color", "linux", "vt100"));

// vt100's entry pads most of its strings ("\E[H\E[J$<50>"): the delays are
// taken out, never sent as text, and only the delays.
TEST(Padding, IsLeftOutOfEveryStringAndNothingElseIs) {
  struct Case {
    const char* text;
    const char* kept;
  };
  const Case cases[] = {
      {"\033[H\033[J$<50>", "\033[H\033[J"},
      {"\033[%i%p1%d;%p2%dH$<5>", "\033[%i%p1%d;%p2%dH"},
      {"$<2>\033[m$<3.5*/>x", "\033[mx"},
      {"a$<.5>b$<10/*>c", "abc"},
      {"$<>", "$<>"},    // no delay without a number
      {"$<5", "$<5"},    // nor without its end
      {"$<x>", "$<x>"},
      {"5$ <5>", "5$ <5>"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(host::withoutPadding(c.text), c.kept) << c.text;

  std::optional<TerminalCapabilities> vt100 = host::capabilitiesOfType("vt100");
  ASSERT_TRUE(vt100);
  EXPECT_EQ(vt100->clearScreen, "\033[H\033[J");
  EXPECT_EQ(vt100->resetRendition, "\033[m\017");
  EXPECT_EQ(host::expand(vt100->cursorAddress, 4, 9), "\033[5;10H");
  for (const auto& [name, field] : stringFields())
    EXPECT_EQ(((*vt100).*field).find("$<"), std::string::npos) << name;
}

}  // namespace

namespace {

// Every string of the entry that takes numbers, with parameters of cursor
// positions, counts, colours and characters: the host gives what tiparm has
// for it, byte for byte, with the results it keeps from before.
TEST_P(EntryStrings, ExpandAsTiparmDoes) {
  int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(nowhere, 0);
  TERMINAL* previous = cur_term;
  int status = 0;
  if (setupterm(GetParam(), nowhere, &status) != OK) {
    close(nowhere);
    GTEST_SKIP() << "no terminfo entry for " << GetParam();
  }
  const std::vector<int> values{0, 1, 2, 7, 8, 9, 15, 16, 24, 39, 79, 120, 255, 256};
  int expanded = 0;
  for (size_t i = 0; strnames[i] != nullptr; ++i) {
    std::string format = byName(strnames[i]);
    if (format.find('%') == std::string::npos) continue;
    // A string parameter (%s, %l) is no number to pass.
    if (format.find("%s") != std::string::npos || format.find("%l") != std::string::npos) continue;
    for (int first : values) {
      for (int second : values) {
        std::string given = host::expand(format, first, second);
        ++expanded;
        const char* text = tiparm(format.c_str(), first, second, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(given, text ? std::string(text) : std::string()) << strnames[i] << " " << first << "," << second;
      }
    }
  }
  EXPECT_GT(expanded, 0);
  del_curterm(set_curterm(previous));
  close(nowhere);
}

std::string tiparmOf(const char* format, int first, int second) {
  const char* text = tiparm(format, first, second, 0, 0, 0, 0, 0, 0, 0);
  return text ? std::string(text) : std::string();
}

// The painter's motions, colours and repeats on xterm come out as sequences,
// and so do the rarer forms of other entries (hexadecimal, widths,
// variables, characters), as tiparm has them.
TEST(TerminfoExpansion, GivesThePaintersSequencesAndTheRarerForms) {
  std::optional<TerminalCapabilities> caps = host::capabilitiesOfType("xterm-256color");
  if (!caps) GTEST_SKIP() << "no terminfo entry for xterm-256color";
  for (const std::string* format : {&caps->cursorAddress, &caps->columnAddress, &caps->rowAddress, &caps->right,
                                    &caps->foreground, &caps->background, &caps->repeat, &caps->scrollRegion})
    EXPECT_NE(host::expand(*format, 5, 7), "") << *format;
  EXPECT_EQ(host::expand("\033[%i%p1%d;%p2%dH", 4, 9), "\033[5;10H");
  EXPECT_EQ(host::expand("%p1%c\033[%p2%{1}%-%db", 'x', 3), "x\033[2b");
  EXPECT_EQ(host::expand("%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, 0), "94m");
  EXPECT_EQ(host::expand("%p1%x", 255, 0), "ff");
  EXPECT_EQ(host::expand("%p1%2d", 5, 0), " 5");
  EXPECT_EQ(host::expand("%p1%Pa%ga%d", 7, 0), "7");
  EXPECT_EQ(host::expand("%'a'%c", 0, 0), "a");
  for (const char* odd : {"%d", "%p1%c", "%p1%{0}%/%d", "%{"})
    EXPECT_EQ(host::expand(odd, 0, 0), tiparmOf(odd, 0, 0)) << odd;
}

}  // namespace
