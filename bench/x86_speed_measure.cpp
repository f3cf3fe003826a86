// The processor's speed on real DOS code beside DOSBox's (core=dynamic,
// cycles=max), both as CPU time: each loop of speed.asm run headless here
// and under DOSBox, less a run of the same program that does no work, so
// that neither's start-up counts. DOSBox runs each loop several times over,
// so that its work stands well above the spread of its start-up. Each figure
// is the least of a few runs.
// Prints nanoseconds a round here and under DOSBox, and their ratio; the
// load/add/store loop also over the add/xor loop here.
// Usage: x86_speed_measure [--no-dosbox] [LETTERS]   (the loops to time; all by default)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/cpu/cpu.hpp"
#include "pc/cpu/real_program.hpp"
#include "pc/dos/dos.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kRuns = 3;
constexpr int kDosboxRepeats = 8;

// A loop of speed.asm: the letter of its tail and the rounds it makes.
struct Loop {
  const char* what;
  char letter;
  double rounds;
};
constexpr Loop kAddXor{"add/xor/loop", 'a', 256.0 * 65536};
constexpr Loop kStore{"load/add/store/loop", 's', 256.0 * 65536};
constexpr Loop kCompute{"compute loop (a call each round)", 'c', 1024.0 * 8192};
constexpr Loop kDosCalls{"INT 21h 30h", 'i', 64.0 * 65536};

fs::path ProgramPath() { return fs::path(TX_BENCH_REALMODE_DIR) / "SPEED.COM"; }

std::vector<uint8_t> SpeedProgram() {
  std::ifstream in(ProgramPath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU time of one headless run of the program with this tail, boot excluded.
double SecondsHere(const std::vector<uint8_t>& program, const std::string& tail) {
  pc::MachineConfig config;
  config.cpu = pc::attachProcessor;
  std::unique_ptr<pc::Machine> machine = pc::boot(config);
  double start = ProcessSeconds();
  machine->dos().run(pc::MakeRealProgram(*machine, "C:\\SPEED.COM", program), "C:\\SPEED.COM", tail);
  return ProcessSeconds() - start;
}

double ChildrenSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// DOSBox with no window or sound, scratch settings and home, running the
// program with this tail and ending: its CPU time, or a negative number
// when it failed.
class Dosbox {
 public:
  Dosbox() : folder_(fs::temp_directory_path() / ("tarvix-speed-" + std::to_string(getpid()))) {
    fs::create_directories(folder_ / "c");
    fs::create_directories(folder_ / "home");
    fs::copy_file(ProgramPath(), folder_ / "c" / "SPEED.COM", fs::copy_options::overwrite_existing);
  }
  ~Dosbox() { fs::remove_all(folder_); }
  Dosbox(const Dosbox&) = delete;
  Dosbox& operator=(const Dosbox&) = delete;

  double seconds(const std::string& tail) {
    std::ofstream(folder_ / "dosbox.conf")
        << "[sdl]\noutput=surface\n[cpu]\ncore=dynamic\ncycles=max\n"
           "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[midi]\nmpu401=none\nmididevice=none\n"
           "[autoexec]\nmount c \""
        << (folder_ / "c").string() << "\"\nc:\nSPEED" << tail << "\nexit\n";
    std::string command = "cd '" + folder_.string() + "' && HOME='" + (folder_ / "home").string() +
                          "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy dosbox -conf dosbox.conf >dosbox.log 2>&1";
    double before = ChildrenSeconds();
    int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ChildrenSeconds() - before;
  }

 private:
  fs::path folder_;
};

// Nanoseconds a round of the loop: the least of the runs, less the least
// of the runs that do no work.
template <typename Run>
double NanosecondsARound(const Loop& loop, int repeats, Run run) {
  double work = 1e30, idle = 1e30;
  for (int i = 0; i < kRuns; ++i) {
    work = std::min(work, run(std::string(" ") + loop.letter + std::to_string(repeats)));
    idle = std::min(idle, run(" 0"));
  }
  if (work < 0 || idle < 0) return -1;
  return std::max(0.0, work - idle) * 1e9 / (loop.rounds * repeats);
}

}  // namespace

int main(int argc, char** argv) {
  bool withDosbox = true;
  std::string letters = "asci";
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--no-dosbox")
      withDosbox = false;
    else
      letters = argv[i];
  }
  std::vector<uint8_t> program = SpeedProgram();
  if (program.empty()) {
    std::fprintf(stderr, "x86_speed_measure: no %s\n", ProgramPath().c_str());
    return 1;
  }
  std::unique_ptr<Dosbox> dosbox = withDosbox ? std::make_unique<Dosbox>() : nullptr;
  double addXor = 0;
  std::printf("real DOS code, CPU time a round (DOSBox: core=dynamic, cycles=max)\n");
  for (const Loop& loop : {kAddXor, kStore, kCompute, kDosCalls}) {
    if (letters.find(loop.letter) == std::string::npos) continue;
    double here = NanosecondsARound(loop, 1, [&](const std::string& tail) { return SecondsHere(program, tail); });
    if (loop.letter == kAddXor.letter) addXor = here;
    std::printf("  %-34s %8.2f ns", loop.what, here);
    if (dosbox) {
      double theirs = NanosecondsARound(loop, kDosboxRepeats, [&](const std::string& tail) { return dosbox->seconds(tail); });
      if (theirs > 0)
        std::printf("   DOSBox %8.2f ns   ratio %5.2f", theirs, here / theirs);
      else
        std::printf("   DOSBox: did not run");
    }
    if (loop.letter == kStore.letter && addXor > 0) std::printf("   over add/xor %5.2f", here / addXor);
    std::printf("\n");
  }
  return 0;
}
