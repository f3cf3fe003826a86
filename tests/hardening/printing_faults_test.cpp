// TXDOCS printing to a file on drive D: while D: is write-protected, not
// ready or full, or its writes fail: the retry prompt on the status line,
// never a DOS prompt; Esc goes back to the menu and the program ends
// normally; the program file is whole, and an older output file is as it
// was wherever the output could not even be created.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "programs/manual/txdocs.hpp"
#include "helpfile/text_expansion.hpp"
#include "pc/bios/bios.hpp"
#include "pc/dos/dos.hpp"
#include "tests/hardening/scripted_run.hpp"
#include "tests/support/host_folder.hpp"
#include "tools/txmanual/manual_image.hpp"

namespace {

std::vector<uint8_t> ManualProgram() {
  std::vector<txmanual::StoredPage> pages;
  for (int p = 1; p <= 3; ++p) {
    txmanual::StoredPage page;
    for (int l = 1; l <= 20; ++l) page.push_back(*helpfile::EncodeText("Page " + std::to_string(p) + " line " + std::to_string(l)));
    pages.push_back(page);
  }
  std::vector<uint8_t> file(1000, 0x90);
  std::vector<uint8_t> data = txmanual::ManualData(file.size(), txmanual::CentredTitle("Faults"), "FAULTS.DOC", pages);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Row(const pc::Machine& machine, int row) {
  pc::TextScreen s = pc::displayedScreen(machine);
  std::string text;
  for (int c = 0; c < s.columns; ++c) text += static_cast<char>(s.cell(row - 1, c) & 0xFF);
  return text;
}

struct DriveFault {
  const char* what;
  std::function<void(pc::Machine&, const txtest::HostFolder&)> make;
  bool keepsOlderOutput;  // the output that was there before stays as it was
};

void PrintTo(const DriveFault& f, std::ostream* os) { *os << f.what; }

const DriveFault kFaults[] = {
    {"write-protected", [](pc::Machine& m, const txtest::HostFolder&) {
       m.dos().setDriveState('D', pc::DriveState::WriteProtected);
     }, true},
    {"not ready", [](pc::Machine& m, const txtest::HostFolder&) { m.dos().setDriveState('D', pc::DriveState::NotReady); },
     true},
    // The output is the host's full device: every write stops short.
    {"full", [](pc::Machine&, const txtest::HostFolder& folder) {
       std::filesystem::remove(folder.path() / "OUT.TXT");
       std::filesystem::create_symlink("/dev/full", folder.path() / "OUT.TXT");
     }, false},
    // Created, so emptied, before its first write fails.
    {"failing writes", [](pc::Machine& m, const txtest::HostFolder&) {
       m.dos().injectFault({'D', "OUT.TXT", pc::FileOp::Write, 0x1D});  // write fault
     }, false},
};

class PrintingFault : public testing::TestWithParam<DriveFault> {};

// Print dialog: the name D:\OUT.TXT, the other fields as they are, a key.
const std::string kPrintToFile = "Enter 2 \"D:\\\\OUT.TXT        \" Enter Enter Enter Enter Enter Space";

TEST_P(PrintingFault, ShowsTheRetryPromptAndEscGoesBackToTheMenu) {
  const DriveFault& fault = GetParam();
  const std::string older = "an older file\r\n";
  for (bool toEnd : {false, true}) {
    txtest::HostFolder programs;
    txtest::HostFolder outputs;
    std::unique_ptr<pc::Machine> machine = pc::boot();
    programs.mountOn(*machine, 'C');
    outputs.mountOn(*machine, 'D');
    machine->dos().setDefaultDrive('C');
    programs.write("TXDOCS.EXE", ManualProgram());
    outputs.write("OUT.TXT", std::vector<uint8_t>(older.begin(), older.end()));
    fault.make(*machine, outputs);
    bool ended = hardening::RunScripted(*machine, std::make_shared<manual::TxDocs>(), "C:\\TXDOCS.EXE", "",
                                        kPrintToFile + (toEnd ? " Esc 3" : ""));
    EXPECT_EQ(machine->dos().criticalPrompts(), 0u);
    if (!toEnd) {
      EXPECT_FALSE(ended);
      EXPECT_EQ(Row(*machine, 25).substr(0, 66), " ERROR writing to output device.    Return to Retry.  Esc to Quit.");
      continue;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(machine->dos().openFiles(), 0);
    EXPECT_EQ(FileText(programs.path() / "TXDOCS.EXE").size(), ManualProgram().size());
    if (fault.keepsOlderOutput) {
      EXPECT_EQ(FileText(outputs.path() / "OUT.TXT"), older);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Drives, PrintingFault, testing::ValuesIn(kFaults));

}  // namespace
