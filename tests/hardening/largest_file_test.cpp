// A help file of 32,767 screens, the largest screenCount, with a name index
// whose order is not the screens' order: it opens at its last screen, links
// are followed to the end, and the context lookup finds any name, reading no
// more than 16 names to do so.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/support/dos_call_counter.hpp"
#include "pc/dos/dos.hpp"
#include "tests/hardening/hostile_viewing.hpp"
#include "tests/support/help_book.hpp"
#include "programs/tsr/context_lookup.hpp"

namespace {

constexpr int kScreens = 32767;

// Screen n is named N + (n * 7919 mod 32767), a shuffle of all names, and
// links on to screen n + 1 (the last to screen 1).
std::string NameOf(int n) { return "N" + std::to_string(static_cast<long>(n) * 7919 % kScreens); }

const std::vector<uint8_t>& LargestFile() {
  static const std::vector<uint8_t> bytes = [] {
    txtest::HelpBook book;
    for (int n = 1; n <= kScreens; ++n) {
      book.screens.push_back({.name = NameOf(n), .left = 5, .top = 3, .width = 20,
                              .text = {"Screen " + std::to_string(n)}, .links = {{1, 15, n}}});
      book.links.push_back({n < kScreens ? n + 1 : 1, "next"});
    }
    return txtest::HelpFileBytes(book);
  }();
  return bytes;
}

TEST(LargestFile, OpensAtItsLastScreenAndFollowsLinksToTheEnd) {
  hardening::ViewerPc pc;
  pc.writeFile("HELP.HLP", LargestFile());
  hardening::Viewing last = pc.view(kScreens, "tick:2");
  EXPECT_EQ(hardening::TextAt(last.screen, 4, 7, 12), "Screen 32767");

  hardening::Viewing followed = pc.view(32763, "Enter Enter Enter");
  EXPECT_EQ(hardening::TextAt(followed.screen, 4, 7, 12), "Screen 32766");
  hardening::Viewing wrapped = pc.view(32766, "Enter Enter");
  EXPECT_EQ(hardening::TextAt(wrapped.screen, 4, 7, 12), "Screen 1    ");
  hardening::Viewing back = pc.view(32766, "Enter Enter PgUp PgUp Esc");
  EXPECT_TRUE(back.ended);
  EXPECT_EQ(back.erFlag, 0);
  EXPECT_TRUE(hardening::ShowsHostScreen(back.screen));
  EXPECT_EQ(pc.view(-32768, "").erFlag, -2) << "one past the largest screenCount, as a signed number";
}

TEST(LargestFile, TheContextLookupFindsEveryNameReadingAtMost16Names) {
  hardening::ViewerPc pc;
  pc.writeFile("HELP.HLP", LargestFile());
  EXPECT_TRUE(pc.lookUp([](pc::Machine& machine, const pc::ProcessInfo& process, const hardening::OpenHelpFile& help) {
    for (int n : {1, 2, 777, 16384, 32766, 32767}) {
      txfuzz::DosCallCounter seeks(machine, 0x42, {0x0010, process.codeSeg});
      EXPECT_EQ(tsr::ScreenNamed(help.files, help.handle, help.header, NameOf(n)), n);
      // Three seeks for each name compared: index entry, screen entry, name.
      EXPECT_GE(seeks.count(), 3u) << "looking up " << NameOf(n);
      EXPECT_LE(seeks.count(), 3u * 16) << "looking up " << NameOf(n);
    }
    for (const char* absent : {"A", "NO SUCH NAME", "Z"}) {
      txfuzz::DosCallCounter seeks(machine, 0x42, {0x0010, process.codeSeg});
      EXPECT_EQ(tsr::ScreenNamed(help.files, help.handle, help.header, absent), 1);
      EXPECT_LE(seeks.count(), 3u * 16) << "looking up " << absent;
    }
  }));
}

}  // namespace
