#pragma once
// A booted machine with a host folder as drive C: and a small program whose
// body a test gives; the body gets the file operations over the program's
// own data and code segments.
#include <functional>
#include <memory>
#include <string>

#include "helpfile/dos_files.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "pc/dos/program.hpp"
#include "tests/support/host_folder.hpp"

namespace txtest {

using FileBody = std::function<void(helpfile::DosFiles& files)>;

class FileProgram : public pc::Program {
 public:
  FileProgram(FileBody body, helpfile::FileArea& area) : body_(std::move(body)), area_(area) {}
  std::string name() const override { return "FILETEST"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override {
    area_ = {{0x0000, process.dataSeg}, 512, {0x0000, process.codeSeg}};
    helpfile::DosFiles files(machine, area_);
    body_(files);
    return 0;
  }

 private:
  FileBody body_;
  helpfile::FileArea& area_;
};

struct DosMachine {
  explicit DosMachine(pc::MachineConfig config = {}) : machine(pc::boot(config)) {
    folder.mountOn(*machine, 'C');
    machine->dos().setDefaultDrive('C');
  }
  pc::Dos& dos() { return machine->dos(); }
  void run(FileBody body) { dos().run(std::make_shared<FileProgram>(std::move(body), area), "C:\\FILETEST.EXE", ""); }

  std::unique_ptr<pc::Machine> machine;
  helpfile::FileArea area;  // the running program's
  HostFolder folder;
};

}  // namespace txtest
