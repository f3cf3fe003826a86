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
          {"bold", &TerminalCapabilities::bold},         {"blink", &TerminalCapabilities::blink},
          {"smul", &TerminalCapabilities::underline},    {"rmul", &TerminalCapabilities::underlineOff},
          {"rev", &TerminalCapabilities::reverse},       {"civis", &TerminalCapabilities::cursorInvisible},
          {"cnorm", &TerminalCapabilities::cursorNormal}};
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
  EXPECT_EQ(caps->colours, std::max(tigetnum(const_cast<char*>("colors")), 0));
  EXPECT_EQ(caps->pairs, std::max(tigetnum(const_cast<char*>("pairs")), 0));
  del_curterm(set_curterm(previous));
  close(nowhere);
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, EntryStrings,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color", "linux", "vt100"));

}  // namespace
