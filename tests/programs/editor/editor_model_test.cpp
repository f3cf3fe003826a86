// The editor's model: what saving writes, how text and links move as the
// author types, the window's limits, changes to the set of screens, undo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "helpfile/help_data_reading.hpp"
#include "programs/editor/help_document.hpp"
#include "programs/editor/screen_set.hpp"
#include "programs/editor/text_editing.hpp"
#include "programs/editor/undo_history.hpp"
#include "programs/editor/window_editing.hpp"
#include "helpfile/source/decompiler.hpp"
#include "helpfile/source/help_source_parser.hpp"

namespace {

using namespace editor;

// Binary mode keeps every byte as it stands in the file. A file that cannot be opened gives an
// empty string rather than an error, so callers notice it only by what they do with the text.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Parses the bundled source and writes it as help data, the reference bytes for the save and undo
// tests. The check is EXPECT because ASSERT cannot be used in a function that returns a value;
// with parse errors the test fails but still runs on.
std::vector<uint8_t> CompiledBundledHelp() {
  helpsource::ParsedSource parsed = helpsource::ParseHelpSource(ReadText(std::string(TX_SOURCE_DIR) + "/help/tarvix.txh"));
  EXPECT_TRUE(parsed.errors.empty());
  return helpfile::WriteHelpData(parsed.help, 0);
}

// Gives two helps a comparable text form; the warnings are dropped, so a difference in them alone
// goes unnoticed.
std::string Decompiled(const helpfile::HelpSource& help) {
  std::vector<std::string> warnings;
  return helpsource::DecompileHelpSource(help, warnings);
}

TEST(EditorSaving, TheBundledHelpSavesAsTheCompilerWritesIt) {
  std::vector<uint8_t> compiled = CompiledBundledHelp();
  helpfile::HelpSource read;
  ASSERT_EQ(helpfile::ReadHelpSource(compiled, 0, read), "");
  // The whole round trip must lose nothing: bytes to help source, to the editor's screens, and
  // back to bytes.
  EXPECT_EQ(helpfile::WriteHelpData(HelpSourceOf(ScreensOf(read)), 0), compiled);
}

// Every help file among the fuzz seeds that reads as help data saves as the
// same screens: its source, decompiled, is unchanged.
TEST(EditorSaving, EveryReadableSeedSavesAsTheSameScreens) {
  int files = 0;
  for (const char* corpus : {"help_decompile_fuzzer", "help_file_fuzzer", "bind_fuzzer", "viewer_fuzzer"}) {
    std::filesystem::path folder = std::string(TX_SOURCE_DIR) + "/fuzz/corpus/" + corpus;
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::string text = ReadText(entry.path());
      std::vector<uint8_t> bytes(text.begin(), text.end());
      std::optional<uint32_t> at = helpfile::LocateHelpData(bytes);
      helpfile::HelpSource read;
      // The order matters: the offset is dereferenced only once it is known to exist. Seeds that
      // hold no help data, fail to read or have no screens are passed over and not counted.
      if (!at || !helpfile::ReadHelpSource(bytes, *at, read).empty() || read.screens.empty()) continue;
      ++files;
      std::vector<uint8_t> saved = helpfile::WriteHelpData(HelpSourceOf(ScreensOf(read)), 0);
      helpfile::HelpSource again;
      // A seed's data may start at an offset, but what was just written stands alone, so it is
      // read from 0.
      ASSERT_EQ(helpfile::ReadHelpSource(saved, 0, again), "") << entry.path();
      EXPECT_EQ(Decompiled(again), Decompiled(read)) << entry.path();
    }
  }
  // Skipped folders and seeds fail nothing by themselves, so this count keeps the test from
  // passing with next to nothing compared.
  EXPECT_GT(files, 5);
}

// Line, column and target all count from 1: Link(1, 4, 3, 2) covers "xyz" in "ab xyz" and leads to
// the second screen.
EditLink Link(int line, int column, int length, int target) {
  EditLink link;
  link.line = line;
  link.column = column;
  link.length = length;
  link.target = target;
  return link;
}

EditScreen Screen(std::vector<std::string> lines, std::vector<EditLink> links = {}) {
  EditScreen s = NewScreen("S");
  s.head.width = 12;  // lines of up to 10 characters
  // Must come before the move below, which leaves the vector's size unspecified.
  s.head.lines = static_cast<uint8_t>(lines.size());
  s.lines = std::move(lines);
  s.links = std::move(links);
  return s;
}

// One edit with the state before and after it. The edit changes screen and cursor in place and
// returns an empty string, or the reason it was refused.
struct TextCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<EditLink> links;
  std::function<std::string(EditScreen&, TextPlace&)> edit;
  TextPlace at;
  std::vector<std::string> linesAfter;
  std::vector<EditLink> linksAfter;
  TextPlace atAfter;
  bool refused = false;
};

TEST(EditorText, TypingDeletingSplittingAndJoiningMoveTheLinks) {
  const EditLink link = Link(1, 4, 3, 2);
  // The character and mode are captured by value, since the closure runs long after this call has
  // returned.
  auto type = [](char c, bool over) {
    return [c, over](EditScreen& s, TextPlace& at) { return TypeCharacter(s, at, c, over); };
  };
  auto del = [](EditScreen& s, TextPlace& at) { return DeleteCharacter(s, at); };
  auto bksp = [](EditScreen& s, TextPlace& at) { return DeleteBefore(s, at); };
  auto enter = [](EditScreen& s, TextPlace& at) { return SplitLine(s, at); };
  std::vector<TextCase> cases = {
      {"insert before a link moves it", {"ab xyz"}, {link}, type('Q', false), {1, 1},
       {"Qab xyz"}, {Link(1, 5, 3, 2)}, {1, 2}},
      {"insert inside a link lengthens it", {"ab xyz"}, {link}, type('Q', false), {1, 5},
       {"ab xQyz"}, {Link(1, 4, 4, 2)}, {1, 6}},
      {"overtype leaves links", {"ab xyz"}, {link}, type('Q', true), {1, 1}, {"Qb xyz"}, {link}, {1, 2}},
      {"a full line refuses", {"0123456789"}, {}, type('Q', false), {1, 1}, {"0123456789"}, {}, {1, 1}, true},
      {"del before a link moves it back", {"ab xyz"}, {link}, del, {1, 1}, {"b xyz"}, {Link(1, 3, 3, 2)}, {1, 1}},
      {"del at the end joins the next line", {"ab", "cd", ""}, {Link(2, 1, 2, 2)}, del, {1, 3},
       {"abcd", "", ""}, {Link(1, 3, 2, 2)}, {1, 3}},
      {"bksp past the end only moves back", {"ab", "cd"}, {}, bksp, {1, 5}, {"ab", "cd"}, {}, {1, 4}},
      {"bksp at column 1 joins the line above", {"ab", "cd", ""}, {}, bksp, {2, 1}, {"abcd", "", ""}, {}, {1, 3}},
      {"enter splits and the link goes down", {"ab xyz", ""}, {link}, enter, {1, 3},
       {"ab", " xyz"}, {Link(2, 2, 3, 2)}, {2, 1}},
      {"enter needs an empty last line", {"ab", "cd"}, {}, enter, {1, 2}, {"ab", "cd"}, {}, {1, 2}, true},
  };
  for (const TextCase& c : cases) {
    EditScreen s = Screen(c.lines, c.links);
    TextPlace at = c.at;
    std::string problem = c.edit(s, at);
    EXPECT_EQ(!problem.empty(), c.refused) << c.what << ": " << problem;
    // Lines and links are compared for refused edits too: a refusal must leave the screen
    // untouched.
    EXPECT_EQ(s.lines, c.linesAfter) << c.what;
    EXPECT_EQ(s.links, c.linksAfter) << c.what;
    if (!c.refused) {
      EXPECT_EQ(at.line, c.atAfter.line) << c.what;
      EXPECT_EQ(at.column, c.atAfter.column) << c.what;
    }
  }
}

TEST(EditorText, BlocksCopyPasteAndFillRectanglesCutAtTheWindowsEdge) {
  EditScreen s = Screen({"abcdef", "ghijkl", "", ""});
  TextBlock block = BlockBetween({2, 4}, {1, 2});
  EXPECT_EQ(CopyBlock(s, block), (std::vector<std::string>{"bcd", "hij"}));
  // The result tells whether anything was cut off. Here all fits, and the empty lines are padded
  // with two spaces to reach column 3.
  EXPECT_FALSE(PasteBlock(s, {3, 3}, CopyBlock(s, block)));
  EXPECT_EQ(s.lines, (std::vector<std::string>{"abcdef", "ghijkl", "  bcd", "  hij"}));
  EXPECT_TRUE(PasteBlock(s, {4, 9}, {"xyz", "uvw"}));  // two columns and one line too many
  // The five characters of "  hij" are padded to eight, then "xy" takes columns 9 and 10, the last
  // ones.
  EXPECT_EQ(s.lines[3], "  hij   xy");
  FillBlock(s, BlockBetween({1, 1}, {2, 2}), ' ');
  EXPECT_EQ(s.lines[0], "  cdef");
  EXPECT_EQ(s.lines[1], "  ijkl");
}

TEST(EditorWindow, StaysOnTheScreenWithItsShadowAndHoldsItsText) {
  EditScreen s = Screen({"0123456789", ""});
  s.head.left = 66;  // 66 + 12 + 1 = 79, the shadow's two columns to 81
  s.head.boxType = 2;
  EXPECT_EQ(ToggleShadow(s), "the window reaches past column 80");
  EXPECT_EQ(s.head.boxType, 2);
  // Without a shadow the limit is 80: left 67 gives 67 + 12 + 1 = 80 and passes, one more column
  // does not.
  EXPECT_EQ(MoveWindow(s, 0, 1), "");
  EXPECT_EQ(MoveWindow(s, 0, 1), "the window reaches past column 80");
  // A width of 11 would leave room for 9 characters, and the first line has 10.
  EXPECT_EQ(ResizeWindow(s, 0, -1), "a line is longer than that: shorten it first");
  // Dropping a line works once, because the second is empty; the next try would take the line with
  // text.
  EXPECT_EQ(ResizeWindow(s, -1, 0), "");
  EXPECT_EQ(ResizeWindow(s, -1, 0), "the lines below hold text: empty them first");
  s.head.top = 23;  // 23 + 1 + 1 = 25
  EXPECT_EQ(ResizeWindow(s, 1, 0), "the window reaches past row 25");
  EXPECT_EQ(SetColour(s, WindowColour::Text, 0x8F), "colours are 1 to 127 (no blinking)");
  EXPECT_EQ(NextBoxType(s), "");
  EXPECT_EQ(s.head.boxType, 3);
}

TEST(EditorScreens, LinksKeepTheirTargetsWhenScreensAreAddedMovedAndDeleted) {
  std::vector<EditScreen> screens = {NewScreen("A"), NewScreen("B"), NewScreen("C")};
  screens[0].lines[0] = "to C";
  screens[0].links = {Link(1, 4, 1, 3)};
  // The new screen goes in after screen 1, so C becomes the fourth and A's link must follow it
  // from 3 to 4.
  EXPECT_EQ(AddScreen(screens, 1, "new"), "");
  EXPECT_EQ(screens[1].name, "NEW");
  EXPECT_EQ(screens[0].links[0].target, 4);
  // The order is now C, A, NEW, B, which the numbers below rely on.
  EXPECT_EQ(MoveScreen(screens, 4, 1), "");  // C first
  EXPECT_EQ(screens[1].links[0].target, 1);
  EXPECT_EQ(AddScreen(screens, 0, "a"), "screen 2 has that name");
  EXPECT_EQ(DeleteScreen(screens, 1), "links lead to it; give them another target first: A");
  EXPECT_EQ(DeleteScreen(screens, 4), "");  // B
  EXPECT_EQ(screens.size(), 3u);
  EXPECT_EQ(RenameScreen(screens, 3, "c"), "screen 1 has that name");
  EXPECT_EQ(FindByName(screens, "ne", 1), 3);
}

// A thousand random edits, undone one by one, give the first bytes back;
// redone, the last.
TEST(EditorUndo, AThousandEditsUndoneGiveTheFileBackByteForByte) {
  std::vector<uint8_t> compiled = CompiledBundledHelp();
  helpfile::HelpSource read;
  ASSERT_EQ(helpfile::ReadHelpSource(compiled, 0, read), "");
  std::vector<EditScreen> screens = ScreensOf(read);
  UndoHistory history;
  EditPlace place;
  // A fixed seed, so that a failure comes back when the same build runs again.
  std::mt19937 random(7);
  for (int k = 0; k < 1000; ++k) {
    place.screen = static_cast<int>(random() % screens.size()) + 1;
    EditScreen& s = screens[static_cast<size_t>(place.screen - 1)];
    TextPlace at{static_cast<int>(random() % s.lines.size()) + 1, static_cast<int>(random() % 10) + 1};
    if (k % 50 == 0) {
      // Adding a screen can renumber links anywhere, so the whole set is kept for undo, not one
      // screen. The reference s may dangle after the insertion; the loop goes on without using it
      // again.
      std::vector<EditScreen> before = screens;
      ASSERT_EQ(AddScreen(screens, place.screen, "ADDED " + std::to_string(k)), "");
      history.allChanged(std::move(before), place);
      continue;
    }
    // Copied before the edit, as the history needs the old state. Refused edits are recorded as
    // well, since their result is not looked at.
    EditScreen before = s;
    if (random() % 3 == 0) DeleteCharacter(s, at);
    else TypeCharacter(s, at, static_cast<char>('a' + random() % 26), random() % 2 == 0);
    history.screenChanged(std::move(before), place);
  }
  std::vector<uint8_t> last = helpfile::WriteHelpData(HelpSourceOf(screens), 0);
  EXPECT_FALSE(history.atSavedState());
  // Runs until no step is left. The very first edit adds a screen, so a history that had dropped
  // its oldest steps could not give the first bytes back.
  while (history.undo(screens, place)) {
  }
  EXPECT_EQ(helpfile::WriteHelpData(HelpSourceOf(screens), 0), compiled);
  EXPECT_TRUE(history.atSavedState());
  while (history.redo(screens, place)) {
  }
  EXPECT_EQ(helpfile::WriteHelpData(HelpSourceOf(screens), 0), last);
}

}  // namespace
