// The viewer core with the options of each viewer, driven pass by pass from
// a program in the emulated PC.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/help_book.hpp"
#include "tests/support/host_folder.hpp"
#include "tests/support/viewer_core/core_program.hpp"
#include "viewer/viewer_core.hpp"

namespace {

// Writes the book as C:\HELP.HLP and runs body over it with the options.
void RunCore(const txtest::HelpBook& book, viewer::CoreOptions options, txtest::CoreBody body) {
  auto machine = pc::boot();
  txtest::HostFolder folder;
  folder.write("HELP.HLP", txtest::HelpFileBytes(book));
  folder.mountOn(*machine, 'C');
  // The result is checked here because the expectations inside body report nothing if body is
  // never called.
  EXPECT_EQ(txtest::RunViewerCore(*machine, "C:\\HELP.HLP", options, std::move(body)), 0) << "the help file opens";
}

txtest::HelpBook OneLink() {
  txtest::HelpBook book;
  // The link leads to screen 1, the only screen of this book, so a test that needs to move
  // elsewhere adds a screen and changes the target.
  book.links = {{.target = 1, .text = "link"}};
  // The link number counts from 1: link 1 is book.links[0].
  book.screens = {{.left = 1, .top = 1, .width = 30, .text = {"a link"}, .links = {{.line = 1, .column = 3, .link = 1}}}};
  return book;
}

// The selected bar of OneLink: row 2, columns 4 to 9.
uint16_t BarCellOffset() { return static_cast<uint16_t>(1 * 160 + 4 * 2); }

struct PassCase {
  const char* what;
  viewer::CoreOptions options;
  // Whether an idle pass writes the selected bar's attribute again, over a value put there from
  // outside.
  bool repaints;
};

class IdlePass : public testing::TestWithParam<PassCase> {};

TEST_P(IdlePass, RepaintsOnlyWithoutMouse) {
  const PassCase& c = GetParam();
  RunCore(OneLink(), c.options, [&](pc::Machine& machine, viewer::ViewerCore& core, viewer::ViewerState& state) {
    // One pass runs first, so that what it draws is already on the display when the marker is set
    // and the copy taken.
    core.ViewingPass(state);
    // Marks one attribute byte inside the bar: the cell starts at 160 + 8 = 168 and its attribute
    // follows at 169. 4Eh differs from the bar's own 15, so a repaint shows.
    machine.memory().write8(0xB800, static_cast<uint16_t>(BarCellOffset() + 1), 0x4E);
    // 80 columns by 25 rows at two bytes a cell make 4000 bytes.
    std::vector<uint8_t> before(4000), after(4000);
    machine.memory().read(0xB800, 0, before);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(core.ViewingPass(state), 0);
    machine.memory().read(0xB800, 0, after);
    EXPECT_EQ(after[BarCellOffset() + 1], c.repaints ? 15 : 0x4E) << c.what;
    // The marked byte has been judged by now; levelling it lets one comparison cover the other
    // 3999 bytes in both kinds of case.
    after[BarCellOffset() + 1] = before[BarCellOffset() + 1];
    EXPECT_EQ(after, before) << c.what << ": nothing else written";
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, IdlePass,
                         testing::Values(PassCase{"routine without mouse", viewer::kRoutineOptions, true},
                                         PassCase{"routine with mouse", viewer::kRoutineMouseOptions, false},
                                         PassCase{"resident with mouse", viewer::kResidentMouseOptions, false}));

TEST(ResidentOptions, HoldTwentyThreeLines) {
  txtest::HelpBook book;
  txtest::Screen tall{.left = 1, .top = 1, .width = 20};
  for (int k = 1; k <= 25; ++k) tall.text.push_back("line " + std::to_string(k));
  book.screens = {tall};
  RunCore(book, viewer::kResidentMouseOptions, [](pc::Machine&, viewer::ViewerCore&, viewer::ViewerState& state) {
    EXPECT_EQ(state.view.lines, 23);
    EXPECT_EQ(state.view.boxBottom, 25);
    EXPECT_EQ(state.view.text.back().substr(0, 7), "line 23");
  });
}

TEST(ResidentOptions, KeepTheHistoryOfTheStateAcrossViewings) {
  txtest::HelpBook book = OneLink();
  book.screens.push_back({.text = {"second"}});
  // Without the new target the link would lead back to screen 1.
  book.links[0].target = 2;
  RunCore(book, viewer::kResidentMouseOptions, [](pc::Machine&, viewer::ViewerCore& core, viewer::ViewerState& state) {
    core.ApplyKey(state, 13);  // follow the link to screen 2
    // A later viewing on the same state: screen 1 again, the history kept.
    state.currentScreen = 1;
    core.ShowScreen(state, false);
    EXPECT_EQ(state.history.count, 1);
    core.ApplyKey(state, -73);  // PgUp
    EXPECT_EQ(state.currentScreen, 1) << "back to the screen left in the earlier viewing";
    // Screen 1 was current before the key as well, so the count falling from 1 to 0 is what shows
    // that the entry was used.
    EXPECT_EQ(state.history.count, 0);
  });
}

}  // namespace
