// The key-script parser over any text, and what a script that parses does to
// a machine: its events, delivered while a program polls the keyboard and
// the mouse, until the script is used up.
#include <cstdio>
#include <cstdlib>

#include "fuzz/support/fuzz_bytes.hpp"
#include "fuzz/support/fuzz_pc.hpp"
#include "pc/script/keyscript.hpp"

namespace {

// Scripts longer than this in steps are parsed but not run: tick:65535 alone
// would poll for minutes.
constexpr size_t kMaxStepsRun = 2000;

size_t StepsOf(const pc::KeyScript& script) {
  size_t steps = 0;
  for (const pc::ScriptStep& s : script) steps += 1 + static_cast<size_t>(s.idleTicks);
  return steps;
}

// Reads keys and mouse until the script runs out.
int PollForever(pc::Machine& machine, const pc::ProcessInfo&) {
  for (;;) {
    pc::Regs r;
    r.setAh(0x01);
    machine.interrupt(0x16, r);
    if (!r.zero) {
      r.setAh(0x00);
      machine.interrupt(0x16, r);
    }
    pc::Regs m;
    m.ax = 0x0003;
    machine.interrupt(0x33, m);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = txfuzz::AsText({data, size});
  pc::KeyScript steps;
  std::string error = pc::parseKeyScript(text, steps);
  if (!error.empty()) {
    if (!steps.empty()) {
      std::fprintf(stderr, "a script that does not parse left steps behind\n");
      abort();
    }
    return 0;
  }
  pc::KeyScript again;
  if (!pc::parseKeyScript(text, again).empty() || again.size() != steps.size()) {
    std::fprintf(stderr, "the same script parsed differently\n");
    abort();
  }
  if (StepsOf(steps) > kMaxStepsRun) return 0;
  txfuzz::FuzzPc pc;
  bool ended = pc.run(std::make_shared<txfuzz::BodyProgram>("POLLER", PollForever), "C:\\POLLER.EXE", "", text);
  if (ended) {
    std::fprintf(stderr, "a program that polls forever ended\n");
    abort();
  }
  return 0;
}
