// The example host program: F1 shows the help over its screen, and after Esc
// it reports that its screen came back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "programs/example/host_example.hpp"
#include "pc/dos/dos.hpp"
#include "pc/script/keyscript.hpp"
#include "pc/script/script_source.hpp"
#include "tests/support/help_book.hpp"
#include "tests/support/host_folder.hpp"
#include "tests/viewer/viewer_machine.hpp"

namespace {

struct ExampleRun {
  pc::TextScreen screen;
  bool scriptUsedUp = false;
};

// Plays one run of the example program from boot to its last display. The program comes back by
// itself when it returns, or through ScriptExhausted when it asks for input after the last key;
// scriptUsedUp tells the two apart, and the display is read in both cases.
ExampleRun RunExample(const std::string& tail, const std::string& keys) {
  auto machine = pc::boot();
  txtest::HostFolder folder;
  txtest::HelpBook book;
  book.screens = {{.name = "HELP", .left = 10, .top = 5, .width = 30, .text = {"Help for the example"}}};
  folder.write("TARVIX.HLP", txtest::HelpFileBytes(book));
  folder.mountOn(*machine, 'C');
  machine->dos().setDefaultDrive('C');
  pc::KeyScript steps;
  EXPECT_EQ(pc::parseKeyScript(keys, steps), "");
  pc::ScriptSource source(std::move(steps));
  machine->setInputSource(&source);
  ExampleRun run;
  try {
    machine->dos().run(std::make_shared<example::HostExample>(), "C:\\TXEXAMPL.EXE", tail);
  } catch (const pc::ScriptExhausted&) {
    run.scriptUsedUp = true;
  }
  run.screen = pc::displayedScreen(*machine);
  return run;
}

// Row 25 from column 2 to column 79, where the program writes its report.
std::string StatusLine(const pc::TextScreen& s) { return viewer_test::TextAt(s, 25, 2, 78); }

TEST(Example, HelpOnF1AndItsScreenBackAfterEsc) {
  ExampleRun during = RunExample("", "F1");
  // The border's corner is at row 5, column 10, so the first text line is on row 6 and, after
  // border and margin, starts at column 12.
  EXPECT_EQ(viewer_test::TextAt(during.screen, 6, 12, 20), "Help for the example");
  ExampleRun after = RunExample("", "F1 Esc");
  EXPECT_NE(StatusLine(after.screen).find("screen and its cursor came back exactly."), std::string::npos)
      << StatusLine(after.screen);
  // A run without keys gives the untouched screen to compare with.
  EXPECT_EQ(viewer_test::TextAt(after.screen, 6, 12, 20), viewer_test::TextAt(RunExample("", "").screen, 6, 12, 20));
}

TEST(Example, ReportsTheRoutinesError) {
  ExampleRun run = RunExample("MISSING.HLP", "F1");
  EXPECT_NE(StatusLine(run.screen).find("error 53"), std::string::npos) << StatusLine(run.screen);
}

TEST(Example, EscEndsIt) {
  // The first Esc leaves the help, the second ends the program, so it returns before the script
  // runs dry.
  ExampleRun run = RunExample("", "F1 Esc Esc");
  EXPECT_FALSE(run.scriptUsedUp);
}

}  // namespace
