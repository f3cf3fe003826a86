// Load: ten thousand pop-ups of the resident viewer in one session, and a
// thousand install and remove cycles of each resident program. Afterwards
// the interrupt vectors and the memory control blocks are byte for byte as
// after a run of the program that left nothing resident, and no file is
// open; the host process's memory is measured (and must stay flat over the
// pop-ups).
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "programs/capture/txsave.hpp"
#include "fuzz/support/dos_call_counter.hpp"
#include "pc/dos/dos.hpp"
#include "tests/hardening/machine_state.hpp"
#include "tests/hardening/scripted_run.hpp"
#include "tests/support/help_book.hpp"
#include "tests/support/host_folder.hpp"
#include "programs/tsr/resident_viewer.hpp"

namespace {

using hardening::HeapBytesInUse;
using hardening::McbChain;
using hardening::ResidentKilobytes;
using hardening::RunScripted;
using hardening::VectorTable;

const std::string kViewerPath = "C:\\DEMOHLP.EXE";
// Heap growth of the host process allowed over nine thousand pop-ups: less
// than two bytes a pop-up, so that nothing is kept per pop-up.
constexpr long kAllowedHeapGrowth = 16 * 1024;

// Host memory around a stretch of work: resident set and heap in use.
struct HostMemory {
  long residentKb = ResidentKilobytes();
  long heapBytes = HeapBytesInUse();
};

std::ostream& operator<<(std::ostream& os, const HostMemory& m) {
  return os << m.residentKb << " KB resident, " << m.heapBytes << " bytes of heap";
}

txtest::HelpBook Book() {
  txtest::HelpBook book;
  book.screens = {{.name = "CONTENTS", .left = 5, .top = 3, .width = 30, .text = {"Contents", "see INDEX"},
                   .links = {{2, 5, 1}}},
                  {.name = "INDEX", .left = 10, .top = 6, .width = 20, .text = {"Index"}}};
  book.links = {{2, "INDEX"}};
  return book;
}

// Waits for keys through the BIOS until Enter.
class Foreground : public pc::Program {
 public:
  std::string name() const override { return "WAITER"; }
  int main(pc::Machine& m, const pc::ProcessInfo&) override {
    for (;;) {
      pc::Regs key;
      key.ax = 0x0000;
      m.interrupt(0x16, key);
      if (key.al() == 0x0D) return 0;
    }
  }
};

class LoadTest : public testing::Test {
 protected:
  LoadTest() : machine(pc::boot()) {
    folder.mountOn(*machine, 'C');
    machine->dos().setDefaultDrive('C');
    folder.write("DEMOHLP.EXE", txtest::BoundProgramBytes(std::vector<uint8_t>(2048, 0x90), Book(), 0x063B,
                                                          "Ctrl-LeftShift-F1"));
  }
  std::string Run(std::shared_ptr<pc::Program> program, const std::string& path, const std::string& tail) {
    machine->dos().takeStandardOutput();
    EXPECT_TRUE(RunScripted(*machine, std::move(program), path, tail, ""));
    return machine->dos().takeStandardOutput();
  }
  // Pops the viewer up `count` times over the foreground, following a link
  // and going back in every pop-up.
  void PopUps(int count) {
    std::string keys;
    for (int k = 0; k < count; ++k) keys += "C-S-F1 tick:25 Tab Enter PgUp Esc ";
    EXPECT_TRUE(RunScripted(*machine, std::make_shared<Foreground>(), "C:\\WAITER.EXE", "", keys + "Enter"));
  }

  txtest::HostFolder folder;
  std::unique_ptr<pc::Machine> machine;
};

TEST_F(LoadTest, TenThousandPopUpsGiveEverythingBack) {
  txfuzz::DosCallCounter opens(*machine, 0x3D, {0x0010, 0xE800});
  auto viewer = [] { return std::make_shared<tsr::ResidentViewer>(tsr::kTxTsrM, "DEMOHLP.EXE "); };
  EXPECT_EQ(Run(viewer(), kViewerPath, "/U"), "");  // the state every run of the program leaves
  const auto vectors = VectorTable(*machine);
  const auto chain = McbChain(*machine);
  Run(viewer(), kViewerPath, "");
  ASSERT_TRUE(machine->dos().lastRunStayedResident());
  const uint64_t opensAtStart = opens.count();

  // In runs of a thousand, so that the script of each run is the same size.
  PopUps(1000);
  const HostMemory before;
  for (int run = 2; run <= 10; ++run) PopUps(1000);
  const HostMemory after;
  EXPECT_EQ(opens.count() - opensAtStart, 10000u) << "every pop-up opened its help file once";
  EXPECT_EQ(machine->dos().openFiles(), 0);
  EXPECT_EQ(machine->dos().criticalPrompts(), 0u);

  EXPECT_EQ(Run(viewer(), kViewerPath, "/U"), "Tarvix! TSR (M)Viewer uninstalled.\r\n");
  EXPECT_EQ(VectorTable(*machine), vectors);
  EXPECT_EQ(McbChain(*machine), chain);
  EXPECT_LT(after.heapBytes - before.heapBytes, kAllowedHeapGrowth);
  std::cout << "10000 pop-ups: host " << before << " after the first 1000; " << after << " after all\n";
}

struct Resident {
  const char* name;
  std::function<std::shared_ptr<pc::Program>()> make;
  const char* path;
  const char* removed;  // what /U writes when it removed the copy
};

void PrintTo(const Resident& r, std::ostream* os) { *os << r.name; }

const Resident kResidents[] = {
    {"TXTSR", [] { return std::make_shared<tsr::ResidentViewer>(tsr::kTxTsr, "DEMOHLP.EXE "); },
     "C:\\DEMOHLP.EXE", "Tarvix! TSR Viewer uninstalled.\r\n"},
    {"TXTSRM", [] { return std::make_shared<tsr::ResidentViewer>(tsr::kTxTsrM, "DEMOHLP.EXE "); },
     "C:\\DEMOHLP.EXE", "Tarvix! TSR (M)Viewer uninstalled.\r\n"},
    {"TXSAVE", [] { return std::make_shared<capture::TxSave>(); }, "C:\\TXSAVE.EXE", ""},
};

class InstallAndRemove : public LoadTest, public testing::WithParamInterface<Resident> {
 protected:
  void Cycles(int count) {
    const Resident& r = GetParam();
    for (int k = 0; k < count; ++k) {
      Run(r.make(), r.path, "");
      ASSERT_TRUE(machine->dos().lastRunStayedResident()) << "cycle " << k + 1;
      ASSERT_EQ(Run(r.make(), r.path, "/U"), r.removed) << "cycle " << k + 1;
    }
  }
};

TEST_P(InstallAndRemove, AThousandCyclesGiveEverythingBack) {
  const Resident& r = GetParam();
  EXPECT_EQ(Run(r.make(), r.path, "/U"), "");  // the state every run of the program leaves
  const auto vectors = VectorTable(*machine);
  const auto chain = McbChain(*machine);
  Cycles(50);
  const HostMemory before;
  Cycles(950);
  const HostMemory after;
  EXPECT_EQ(VectorTable(*machine), vectors);
  EXPECT_EQ(McbChain(*machine), chain);
  EXPECT_EQ(machine->dos().openFiles(), 0);
  // DOS lets go of a removed program once its memory is no longer its own.
  EXPECT_LT(after.heapBytes - before.heapBytes, kAllowedHeapGrowth);
  std::cout << "1000 cycles of " << r.name << ": host " << before << " after 50 cycles; " << after
            << " after all\n";
}

INSTANTIATE_TEST_SUITE_P(Programs, InstallAndRemove, testing::ValuesIn(kResidents),
                         [](const testing::TestParamInfo<Resident>& info) { return std::string(info.param.name); });

}  // namespace
