#include "host/run_program.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "host/print_jobs.hpp"
#include "host/printer_file.hpp"
#include "host/printer_spooler.hpp"
#include "host/standard_output.hpp"
#include "host/terminal.hpp"
#include "host/terminal_input.hpp"
#include "pc/bios/bios.hpp"
#include "pc/dos/dos.hpp"
#include "pc/script/dump.hpp"
#include "pc/script/script_source.hpp"

namespace pc_host {

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = 0;
  std::string message;  // for standard error; empty when there is nothing to say
};

std::string upperCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The executable file as it is on disk (not as it was invoked).
fs::path ownExecutable(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::absolute(argv0) : exe;
}

// The host writes through stdio, not iostreams: the C++ stream and locale
// machinery would be loaded and set up at every start for nothing.
bool readWholeFile(const std::string& path, std::string& text) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  text.clear();
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
  bool ok = !std::ferror(in);
  std::fclose(in);
  return ok;
}

bool writeAll(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

void say(const std::string& text) { writeAll(stderr, text); }

// --keys names a file holding the script, or else is the script text itself.
bool readScript(const std::string& keys, std::string& text) {
  std::error_code ec;
  if (!fs::is_regular_file(keys, ec)) {
    text = keys;
    return true;
  }
  return readWholeFile(keys, text);
}

// The printer goes to DOS through `printJobs`, which watches for jobs in progress.
std::string bootError(pc::Machine& machine, const HostOptions& o, const fs::path& exe,
                      std::shared_ptr<PrintJobWatch>& printJobs) {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) return "cannot find the current directory: " + ec.message();
  pc::Dos& dos = machine.dos();
  dos.mount('C', cwd);
  dos.mount('T', exe.parent_path());
  dos.setDefaultDrive('C');
  std::shared_ptr<pc::PrinterPort> printer;
  if (!o.printerFile.empty()) {
    printer = PrinterFile::create(o.printerFile);
    if (!printer) return "cannot create the printer file " + o.printerFile;
  } else {
    printer = PrinterSpooler::create();  // not ready where the host has no lp
  }
  printJobs = std::make_shared<PrintJobWatch>(printer);
  for (const char* port : {"LPT1", "LPT2", "LPT3"}) dos.setPrinter(port, printJobs);
  return {};
}

// Runs the program, then the DOS prompt when it stayed resident. The machine
// stops on a fault or on a used-up key script; both end the run here.
RunResult runInMachine(pc::Machine& machine, const ProgramFactory& make, const ProgramFactory& afterResident,
                       const std::string& dosPath, const std::string& tail) {
  RunResult result;
  try {
    pc::Dos& dos = machine.dos();
    result.status = dos.run(make(), dosPath, tail);
    if (dos.lastRunStayedResident() && afterResident) {
      std::shared_ptr<pc::Program> prompt = afterResident();
      result.status = dos.run(prompt, "T:\\" + upperCase(prompt->name()), "");
    }
  } catch (const pc::ScriptExhausted& e) {
    result = {kExitScriptUsedUp, e.what()};
  } catch (const pc::MachineFault& e) {
    result = {kExitFault, std::string("the emulated PC stopped: ") + e.what()};
  } catch (const pc::MachineStop& e) {
    result = {kExitFault, e.what()};
  }
  return result;
}

bool writeDump(const std::string& file, const pc::Machine& machine) {
  std::string dump = pc::dumpScreen(pc::displayedScreen(machine));
  if (file == "-") return writeAll(stdout, dump);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  bool written = writeAll(out, dump);
  return std::fclose(out) == 0 && written;
}

bool interactive(const HostOptions& o) {
  return !o.haveKeys && !o.haveDump && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

class Host {
 public:
  Host(std::string name, const HostOptions& options) : name_(std::move(name)), options_(options) {}

  int run(const ProgramFactory& make, const ProgramFactory& afterResident, const fs::path& exe,
          const std::string& tail);

 private:
  int fail(int status, const std::string& message) {
    say(name_ + ": " + message + "\n");
    return status;
  }
  RunResult runHeadless(pc::Machine& machine, const std::function<RunResult()>& run);
  RunResult runInTerminal(pc::Machine& machine, const std::function<RunResult()>& run);

  std::string name_;
  HostOptions options_;
  std::shared_ptr<PrintJobWatch> printJobs_;
  std::string error_;  // the host could not run the program
  int errorStatus_ = kExitFault;
};

int Host::run(const ProgramFactory& make, const ProgramFactory& afterResident, const fs::path& exe,
              const std::string& tail) {
  pc::MachineConfig config;
  config.display = options_.display;
  config.dosMajor = options_.dosMajor;
  config.dosMinor = options_.dosMinor;
  config.mouse = options_.mouse;
  std::unique_ptr<pc::Machine> machine = pc::boot(config);
  std::string error = bootError(*machine, options_, exe, printJobs_);
  if (!error.empty()) return fail(kExitFault, error);

  std::string dosPath = "T:\\" + upperCase(exe.filename().string());
  auto run = [&] { return runInMachine(*machine, make, afterResident, dosPath, tail); };
  RunResult result = interactive(options_) ? runInTerminal(*machine, run) : runHeadless(*machine, run);
  if (!error_.empty()) return fail(errorStatus_, error_);

  writeAll(stdout, linuxLineEnds(machine->dos().takeStandardOutput()));
  if (!result.message.empty()) say(name_ + ": " + result.message + "\n");
  if (options_.haveDump && !writeDump(options_.dump, *machine))
    return fail(kExitFault, "cannot write the screen to " + options_.dump);
  return result.status;
}

RunResult Host::runHeadless(pc::Machine& machine, const std::function<RunResult()>& run) {
  std::string text;
  if (options_.haveKeys && !readScript(options_.keys, text)) {
    error_ = "cannot read the key script " + options_.keys;
    return {};
  }
  pc::KeyScript script;
  std::string problem = pc::parseKeyScript(text, script);
  if (!problem.empty()) {
    error_ = "key script: " + problem;
    errorStatus_ = kExitUsage;
    return {};
  }
  pc::ScriptSource source(std::move(script));
  machine.setInputSource(&source);
  RunResult result = run();
  machine.setInputSource(nullptr);
  return result;
}

// The terminal is given back before anything is written to standard output.
RunResult Host::runInTerminal(pc::Machine& machine, const std::function<RunResult()>& run) {
  std::unique_ptr<Terminal> terminal = Terminal::open(nullptr, stdout, stdin, options_.mouse, error_);
  if (!terminal) return {};
  TerminalInput input(*terminal, monochromeAttributes(options_.display), printJobs_.get());
  machine.setInputSource(&input);
  RunResult result = run();
  machine.setInputSource(nullptr);
  return result;
}

}  // namespace

int runProgram(int argc, char** argv, ProgramFactory make, HostOptions defaults, ProgramFactory afterResident) {
  fs::path exe = ownExecutable(argv[0]);
  std::string name = exe.filename().string();
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine line = parseCommandLine(args, defaults);
  if (!line.error.empty()) {
    say(name + ": " + line.error + "\n" + "Try " + name + " --help\n");
    return kExitUsage;
  }
  if (line.options.help) {
    writeAll(stdout, usageText(name));
    return 0;
  }
  Host host(name, line.options);
  return host.run(make, afterResident, exe, commandTail(line.programArguments));
}

}  // namespace pc_host
