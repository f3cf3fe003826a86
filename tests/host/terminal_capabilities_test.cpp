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

#include "host/parameter_strings.hpp"
#include "host/terminal_capabilities.hpp"

namespace {

using host::TerminalCapabilities;

std::string byName(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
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
          {"il", &TerminalCapabilities::insertLines},    {"dl1", &TerminalCapabilities::deleteLine},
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

}  // namespace

namespace {

// Every string of the entry, with parameters of cursor positions, counts,
// colours and characters: where the host expands it itself, it comes out as
// tiparm has it, byte for byte.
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
    for (int first : values) {
      for (int second : values) {
        std::optional<std::string> plain = host::expandPlainly(format, first, second);
        if (!plain) continue;
        ++expanded;
        const char* text = tiparm(format.c_str(), first, second, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(*plain, text ? std::string(text) : std::string()) << strnames[i] << " " << first << "," << second;
      }
    }
  }
  EXPECT_GT(expanded, 0);
  del_curterm(set_curterm(previous));
  close(nowhere);
}

// The painter's motions, colours and repeats on xterm are expanded by the
// host (so that a frame costs no reading of formats by tiparm), and the
// rarer forms are left to tiparm rather than guessed.
TEST(PlainExpansion, CoversThePaintersFormatsAndLeavesTheRest) {
  std::optional<TerminalCapabilities> caps = host::capabilitiesOfType("xterm-256color");
  if (!caps) GTEST_SKIP() << "no terminfo entry for xterm-256color";
  for (const std::string* format : {&caps->cursorAddress, &caps->columnAddress, &caps->rowAddress, &caps->right,
                                    &caps->foreground, &caps->background, &caps->repeat, &caps->scrollRegion})
    EXPECT_TRUE(host::expandPlainly(*format, 5, 7)) << *format;
  EXPECT_EQ(host::expandPlainly("\033[%i%p1%d;%p2%dH", 4, 9), "\033[5;10H");
  EXPECT_EQ(host::expandPlainly("%p1%c\033[%p2%{1}%-%db", 'x', 3), "x\033[2b");
  EXPECT_EQ(host::expandPlainly("%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, 0), "94m");
  for (const char* rare : {"%p1%s", "%p1%x", "%p1%2d", "%p1%Pa%ga%d", "%'a'%c", "%d", "%p1%c", "%p1%{0}%/%d", "%{"})
    EXPECT_FALSE(host::expandPlainly(rare, 0, 0)) << rare;
}

}  // namespace
