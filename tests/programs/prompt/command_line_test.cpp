// Splitting a typed line into the command word and its tail.
#include <gtest/gtest.h>

#include "programs/prompt/command_line.hpp"

namespace {

// Checks ParseTypedCommand against a table of lines: leading blanks go, a blank or tab ends the
// word, the tail keeps its blanks as typed, and arguments is that tail with the blanks at both
// ends removed.
TEST(TypedCommand, WordIsUpperCasedAndTheTailKeptAsTyped) {
  struct Case {
    std::string line, word, tail, arguments;
  };
  const std::vector<Case> cases{
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"dir", "DIR", "", ""},
      {"  txExe  /b  ", "TXEXE", "  /b  ", "/b"},
      {"echo\thi there", "ECHO", "\thi there", "hi there"},
      {"c:\\sub\\prog.exe x", "C:\\SUB\\PROG.EXE", " x", "x"},
  };
  for (const Case& c : cases) {
    prompt::TypedCommand command = prompt::ParseTypedCommand(c.line);
    EXPECT_EQ(command.word, c.word) << c.line;
    EXPECT_EQ(command.tail, c.tail) << c.line;
    EXPECT_EQ(command.arguments, c.arguments) << c.line;
  }
}

}  // namespace
