#pragma once
// The host options of the executables whose run reaches the DOS prompt
// (txdos, and the resident programs that go on into it): the machine has the
// x86 processor, so that real DOS programs run there, and --run may give a
// Linux command as the foreground instead. Only these executables link and
// load the processor and the terminal model.
#include <memory>
#include <string>

#include "host/foreground/linux_program.hpp"
#include "host/options.hpp"
#include "pc/cpu/cpu.hpp"

namespace apps {

inline host::HostOptions PromptHostOptions() {
  host::HostOptions options;
  options.cpu = pc::attachProcessor;
  options.linuxProgram = [](const std::string& command, host::ChildScreenHost* screenHost) {
    return std::make_shared<foreground::LinuxProgram>(command, screenHost);
  };
  return options;
}

}  // namespace apps
