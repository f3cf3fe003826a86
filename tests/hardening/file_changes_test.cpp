// The help file changes under a running viewing: cut short, replaced,
// deleted, or its drive no longer readable; the same for the resident
// viewer's program file during and between pop-ups. The viewer draws what
// it can still read, keeps taking keys, and Esc gives the host's screen back
// with no file left open and no DOS prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fuzz/support/dos_call_counter.hpp"
#include "pc/dos/dos.hpp"
#include "tests/hardening/help_image.hpp"
#include "tests/hardening/hostile_viewing.hpp"
#include "programs/tsr/resident_viewer.hpp"

namespace {

using hardening::ViewerPc;

// Three screens at the same places, each linking on to the next.
txtest::HelpBook Chain(const std::string& word) {
  txtest::HelpBook book;
  for (int n = 1; n <= 3; ++n) {
    book.screens.push_back({.name = "S" + std::to_string(n), .left = 5, .top = 3, .width = 30, .autoLink = true,
                            .text = {word + " " + std::to_string(n), "next"}, .links = {{2, 1, n < 3 ? n : 1}}});
  }
  book.links = {{2, "next"}, {3, "next"}};
  return book;
}

struct Change {
  const char* what;
  std::function<void(ViewerPc&)> make;
  const char* shownAfter;  // on the screen the link leads to once changed; nullptr: whatever could be read
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

std::filesystem::path HelpPath(ViewerPc& pc) { return pc.folder().path() / "HELP.HLP"; }

const Change kChanges[] = {
    {"cut to nothing", [](ViewerPc& pc) { std::filesystem::resize_file(HelpPath(pc), 0); }, nullptr},
    {"cut to its header", [](ViewerPc& pc) { std::filesystem::resize_file(HelpPath(pc), 66); }, nullptr},
    {"cut inside the second screen",
     [](ViewerPc& pc) { std::filesystem::resize_file(HelpPath(pc), hardening::HelpImage::Of(Chain("Old")).recordOf(2) + 14); },
     nullptr},
    {"replaced by another help file of the same layout",
     [](ViewerPc& pc) { pc.writeFile("HELP.HLP", txtest::HelpFileBytes(Chain("New"))); }, "New 2     "},
    // The header read at the start still leads: the new file is read at the old places.
    {"replaced by a help file of another layout",
     [](ViewerPc& pc) { pc.writeFile("HELP.HLP", txtest::HelpFileBytes(Chain("Replaced"))); }, nullptr},
    {"deleted", [](ViewerPc& pc) { std::filesystem::remove(HelpPath(pc)); }, nullptr},
    {"drive not ready", [](ViewerPc& pc) { pc.machine().dos().setDriveState('C', pc::DriveState::NotReady); },
     nullptr},
    {"reads failing", [](ViewerPc& pc) {
       for (int k = 0; k < 50; ++k) pc.machine().dos().injectFault({'C', "", pc::FileOp::Read, 5});
     }, nullptr},
};

class FileChange : public testing::TestWithParam<std::tuple<Change, bool>> {};

TEST_P(FileChange, DrawsWhatCanBeReadAndEscGivesTheScreenBack) {
  const auto& [change, mouseBuild] = GetParam();
  const std::string shownFirst = "tick:3";  // the first screen is shown, then the file changes
  const std::string keys = " Enter Enter PgUp PgUp PgDn PgDn Tab Enter";
  for (bool toEsc : {false, true}) {
    ViewerPc pc;
    pc.writeFile("HELP.HLP", txtest::HelpFileBytes(Chain("Old")));
    hardening::Interference interference{2, [&pc, &change] { change.make(pc); }};
    std::string script = shownFirst + (toEsc ? keys + " Esc" : " Enter");
    hardening::Viewing v = pc.view(1, script, mouseBuild, interference);
    EXPECT_EQ(pc.machine().dos().criticalPrompts(), 0u);
    if (!toEsc) {
      ASSERT_FALSE(v.ended) << "the viewing goes on";
      if (change.shownAfter) {
        EXPECT_EQ(hardening::TextAt(v.screen, 4, 7, 10), change.shownAfter);
      }
      continue;
    }
    EXPECT_TRUE(v.ended);
    EXPECT_EQ(v.erFlag, 0);
    EXPECT_EQ(v.openFiles, 0);
    EXPECT_TRUE(hardening::ShowsHostScreen(v.screen));
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, FileChange, testing::Combine(testing::ValuesIn(kChanges), testing::Bool()));

// The host's screen, its cursor at (5, 10); waits for keys until Enter.
class Foreground : public pc::Program {
 public:
  std::string name() const override { return "WAITER"; }
  int main(pc::Machine& m, const pc::ProcessInfo&) override {
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        m.memory().write16(0xB800, static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2),
                           hardening::HostCell(row, column));
    pc::Regs cursor;
    cursor.ax = 0x0200;
    cursor.dx = 0x0409;
    m.interrupt(0x10, cursor);
    for (;;) {
      pc::Regs key;
      key.ax = 0x0000;
      m.interrupt(0x16, key);
      if (key.al() == 0x0D) return 0;
    }
  }
};

// The resident viewer's program file changes while a pop-up shows it, and
// a second pop-up comes over the changed file.
class ProgramFileChange : public testing::TestWithParam<std::tuple<Change, bool>> {};

TEST_P(ProgramFileChange, PopUpsDrawWhatCanBeReadAndGiveTheScreenBack) {
  const auto& [change, mouseBuild] = GetParam();
  ViewerPc pc;
  auto bound = [](const std::string& word) {
    return txtest::BoundProgramBytes(std::vector<uint8_t>(1024, 0x90), Chain(word), 0x063B, "Ctrl-LeftShift-F1");
  };
  pc.writeFile("HELP.HLP", bound("Old"));  // the viewer's own program file, named as the changes expect
  const tsr::ResidentBuild& build = mouseBuild ? tsr::kTxTsrM : tsr::kTxTsr;
  auto viewer = [&build] { return std::make_shared<tsr::ResidentViewer>(build, "HELP.HLP    "); };
  ASSERT_TRUE(hardening::RunScripted(pc.machine(), viewer(), "C:\\HELP.HLP", "", ""));
  ASSERT_TRUE(pc.machine().dos().lastRunStayedResident());

  txfuzz::DosCallCounter opens(pc.machine(), 0x3D, {0x0010, 0xE800});
  hardening::Interference interference{30, [&pc, &change] { change.make(pc); }};
  const std::string keys =
      "C-S-F1 tick:40 Enter PgDn PgUp Tab Enter PgUp Esc tick:5 C-S-F1 tick:40 Tab Enter PgUp Esc tick:5 Enter";
  EXPECT_TRUE(hardening::RunScripted(pc.machine(), std::make_shared<Foreground>(), "C:\\WAITER.EXE", "", keys,
                                     interference));
  EXPECT_EQ(opens.count(), 2u) << "each pop-up opens the program file";
  pc.machine().dos().setDriveState('C', pc::DriveState::Ready);
  EXPECT_EQ(pc.machine().dos().criticalPrompts(), 0u);
  EXPECT_EQ(pc.machine().dos().openFiles(), 0);
  EXPECT_TRUE(hardening::ShowsHostScreen(pc::displayedScreen(pc.machine())));
}

INSTANTIATE_TEST_SUITE_P(Changes, ProgramFileChange, testing::Combine(testing::ValuesIn(kChanges), testing::Bool()));

}  // namespace
