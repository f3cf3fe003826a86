#pragma once
// The host options of the executables whose run reaches the DOS prompt
// (txdos, and the resident programs that go on into it): the machine has the
// x86 processor, so that real DOS programs run there.
#include "host/options.hpp"

namespace apps {

inline host::HostOptions PromptHostOptions() {
  host::HostOptions options;
  options.cpu = true;
  return options;
}

}  // namespace apps
