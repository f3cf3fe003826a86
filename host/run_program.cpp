#include "host/run_program.hpp"

#include "host/dos_names.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "host/paint/hint_line.hpp"
#include "host/printing/print_jobs.hpp"
#include "host/printing/printer_file.hpp"
#include "host/printing/printer_spooler.hpp"
#include "host/standard_output.hpp"
#include "host/terminal.hpp"
#include "host/terminal_host.hpp"
#include "pc/bios/bios.hpp"
#include "pc/core/control_characters.hpp"
#include "pc/dos/dos.hpp"
#include "pc/script/dump.hpp"
#include "pc/script/keyscript.hpp"
#include "pc/script/script_source.hpp"

namespace host {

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
bool writeText(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

void say(const std::string& text) { writeText(stderr, text); }

// --keys gives the script text itself, --keys-file a file holding it. Null
// when the file cannot be read.
std::unique_ptr<std::istream> openScript(const HostOptions& o) {
  if (!o.keysFromFile) return std::make_unique<std::istringstream>(o.haveKeys ? o.keys : "");
  std::error_code ec;
  if (fs::is_directory(o.keys, ec)) return nullptr;
  auto file = std::make_unique<std::ifstream>(o.keys, std::ios::binary);
  if (!*file) return nullptr;
  return file;
}

// A bad key name is told what the names are; a script given with --keys that
// is the name of a file was most likely meant as one.
std::string scriptProblem(const HostOptions& o, std::string problem) {
  if (problem.ends_with("unknown key name")) problem += "; " + pc::keyScriptVocabulary();
  std::error_code ec;
  if (o.keysFromFile || !fs::is_regular_file(o.keys, ec)) return problem;
  return problem + " (" + o.keys + " is a file: a script in a file is read with --keys-file " + o.keys + ")";
}

std::string mountError(char letter, const fs::path& folder, int hostError) {
  return "cannot mount " + folder.string() + " as drive " + letter + ": (" + std::strerror(hostError) + ")";
}

bool givesDrive(const HostOptions& o, char letter) {
  return std::any_of(o.drives.begin(), o.drives.end(), [&](const DriveMount& d) { return d.letter == letter; });
}

// The --drive folders first, whose failure is the user's command line; then
// C: as the current directory unless --drive gave it a folder, and T: as
// the executables' folder, read-only: no program replaces an executable.
RunResult mountDrives(pc::Dos& dos, const HostOptions& o, const fs::path& exe) {
  for (const DriveMount& d : o.drives) {
    pc::DriveAccess access = d.readOnly ? pc::DriveAccess::ReadOnly : pc::DriveAccess::ReadWrite;
    if (int e = dos.mount(d.letter, d.folder, access)) return {kExitUsage, mountError(d.letter, d.folder, e)};
  }
  if (!givesDrive(o, 'C')) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) return {kExitFault, "cannot find the current directory: " + ec.message()};
    if (int e = dos.mount('C', cwd)) return {kExitFault, mountError('C', cwd, e)};
  }
  fs::path programs = exe.parent_path();
  if (int e = dos.mount(kProgramsDrive, programs, pc::DriveAccess::ReadOnly)) {
    return {kExitFault, mountError(kProgramsDrive, programs, e)};
  }
  dos.setDefaultDrive('C');
  return {};
}

// The printer goes to DOS through `printJobs`, which watches for jobs in progress.
std::string printerError(pc::Dos& dos, const HostOptions& o, std::shared_ptr<PrintJobWatch>& printJobs) {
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

// Linux standard output cannot be written: the run stops, as nothing more
// that the programs write could reach it.
struct StandardOutputFailed : pc::MachineStop {
  StandardOutputFailed() : pc::MachineStop("cannot write standard output") {}
};

// Runs the program, then the DOS prompt when it stayed resident. The machine
// stops on a fault, on a used-up key script or on a standard output that
// cannot be written; each ends the run here.
RunResult runInMachine(pc::Machine& machine, ChildScreenHost* screenHost, const ForegroundFactory& make,
                       const ForegroundFactory& afterResident, const std::string& dosPath, const std::string& tail) {
  RunResult result;
  try {
    pc::Dos& dos = machine.dos();
    result.status = dos.run(make(screenHost), dosPath, tail);
    if (dos.lastRunStayedResident() && afterResident) {
      std::shared_ptr<pc::Program> prompt = afterResident(screenHost);
      result.status = dos.run(prompt, "T:\\" + upperCase(prompt->name()), "");
    }
  } catch (const pc::ScriptExhausted& e) {
    result = {kExitScriptUsedUp, e.what()};
  } catch (const pc::MachineFault& e) {
    result = {kExitFault, std::string("the emulated PC stopped: ") + e.what()};
  } catch (const StandardOutputFailed&) {
    result = {kExitFault, ""};  // the host tells why
  } catch (const pc::MachineStop& e) {
    result = {kExitFault, e.what()};
  }
  return result;
}

bool writeDump(const std::string& file, const pc::Machine& machine) {
  std::string dump = pc::dumpScreen(pc::displayedScreen(machine));
  if (file == "-") return writeText(stdout, dump);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  bool written = writeText(out, dump);
  return std::fclose(out) == 0 && written;
}

// A run without --keys and --dump is shown in a terminal.
bool interactive(const HostOptions& o) { return !o.answerIsOutput && !o.haveKeys && !o.haveDump; }

// The terminal the screen and the keys use: standard output and input
// where both are one; else, where standard error is a terminal (someone is
// there to read it), the controlling terminal, as less reads its keys from
// it when its output goes to a pipe; the program's DOS output still goes to
// standard output. A run whose every output is taken (a script's, a
// test's) has none.
struct TerminalFiles {
  std::FILE* out = nullptr;
  std::FILE* in = nullptr;
  std::FILE* opened = nullptr;  // the controlling terminal, when it was opened
  ~TerminalFiles() {
    if (opened) std::fclose(opened);
  }
};

bool findTerminal(TerminalFiles& files) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    files.out = stdout;
    files.in = stdin;
    return true;
  }
  if (!isatty(STDERR_FILENO)) return false;
  files.opened = std::fopen("/dev/tty", "r+e");  // not handed on to a Linux program run under it
  files.out = files.in = files.opened;
  return files.opened != nullptr;
}

class Host {
 public:
  Host(std::string name, const HostOptions& options) : name_(std::move(name)), options_(options) {}

  int run(const ForegroundFactory& make, const ForegroundFactory& afterResident, const fs::path& exe,
          const std::string& tail);

 private:
  // A message may quote outside input (a file name, a script token): its
  // control characters are spelled out, never sent to the terminal.
  int fail(int status, const std::string& message) {
    say(name_ + ": " + pc::controlsSpelledOut(message) + "\n");
    return status;
  }
  std::unique_ptr<std::istream> checkedScript();
  // run is given the terminal host, null when headless.
  using MachineRun = std::function<RunResult(ChildScreenHost* screenHost)>;
  RunResult runHeadless(pc::Machine& machine, const MachineRun& run);
  RunResult runInTerminal(pc::Machine& machine, const MachineRun& run, const TerminalFiles& files);
  RunResult runWithoutTerminal(pc::Machine& machine, const MachineRun& run);

  std::string name_;
  HostOptions options_;
  std::shared_ptr<PrintJobWatch> printJobs_;
  std::string error_;  // the host could not run the program
  std::string outputError_;  // why writing Linux standard output failed
  bool outputInsideALine_ = false;  // the copy of DOS output ended inside a line
  int errorStatus_ = kExitFault;
};

int Host::run(const ForegroundFactory& make, const ForegroundFactory& afterResident, const fs::path& exe,
              const std::string& tail) {
  pc::MachineConfig config;
  config.display = options_.display;
  config.dosMajor = options_.dosMajor;
  config.dosMinor = options_.dosMinor;
  config.mouse = options_.mouse;
  config.cpu = options_.cpu;
  std::unique_ptr<pc::Machine> machine = pc::boot(config);
  RunResult mounted = mountDrives(machine->dos(), options_, exe);
  if (!mounted.message.empty()) return fail(mounted.status, mounted.message);
  std::string error = printerError(machine->dos(), options_, printJobs_);
  if (!error.empty()) return fail(kExitFault, error);

  std::string dosPath = "T:\\" + dosNameInFolder(exe);
  ForegroundFactory after = afterResident;
  if (!options_.run.empty()) after = [this](ChildScreenHost* screenHost) { return options_.linuxProgram(options_.run, screenHost); };
  auto run = [&](ChildScreenHost* screenHost) { return runInMachine(*machine, screenHost, make, after, dosPath, tail); };
  RunResult result;
  TerminalFiles terminal;
  if (!interactive(options_))
    result = runHeadless(*machine, run);
  else if (findTerminal(terminal))
    result = runInTerminal(*machine, run, terminal);
  else
    result = runWithoutTerminal(*machine, run);
  if (!error_.empty()) return fail(errorStatus_, error_);

  // On a terminal the message begins a line of its own behind the program's output.
  bool sameTerminal = isatty(STDOUT_FILENO) && isatty(STDERR_FILENO);
  if (!result.message.empty() && sameTerminal && outputInsideALine_) writeText(stdout, "\n");
  if (!result.message.empty()) say(name_ + ": " + pc::controlsSpelledOut(result.message) + "\n");
  std::string problem = outputError_.empty() ? "" : "cannot write standard output: " + outputError_;
  // A dump to a standard output that failed would only fail again.
  bool dump = options_.haveDump && (problem.empty() || options_.dump != "-");
  if (dump && options_.dump == "-" && outputInsideALine_) writeText(stdout, "\n");  // the dump's lines are its own
  if (dump && !writeDump(options_.dump, *machine) && problem.empty())
    problem = "cannot write the screen to " + options_.dump;
  if (!problem.empty()) return fail(kExitFault, problem);
  return result.status;
}

// The script is checked whole before the run, keeping none of it, then read
// again from its start as its steps fall due. Null when it cannot be used.
std::unique_ptr<std::istream> Host::checkedScript() {
  std::unique_ptr<std::istream> text = openScript(options_);
  if (!text) {
    error_ = "cannot read the key script " + options_.keys;
    return nullptr;
  }
  std::string problem = pc::checkKeyScript(*text);
  if (!problem.empty()) {
    error_ = scriptProblem(options_, problem);  // it begins "key script: "
    errorStatus_ = kExitUsage;
    return nullptr;
  }
  text->seekg(0);
  if (text->fail()) {
    error_ = "cannot read the key script " + options_.keys + " again";
    return nullptr;
  }
  return text;
}

// DOS standard output is written as it comes, behind nothing and ahead of
// the dump to standard output.
RunResult Host::runHeadless(pc::Machine& machine, const MachineRun& run) {
  std::unique_ptr<std::istream> text = checkedScript();
  if (!text) return {};
  auto reader = std::make_unique<pc::KeyScriptReader>(*text);
  pc::KeyScriptReader& script = *reader;
  pc::ScriptSource source(std::move(reader));
  // Reading and writing files (a print job included) is work, not waiting:
  // the run does not end under a program that still does it between polls.
  source.countWorkBy([&machine] { return machine.dos().fileCalls(); });
  bool raw = options_.rawOutput && !isatty(STDOUT_FILENO);
  StreamedOutput output(STDOUT_FILENO, raw ? OutputForm::Raw : OutputForm::Text);
  machine.dos().setStandardOutputSink([&output](std::span<const uint8_t> bytes) {
    output.add(bytes);
    if (!output.error().empty()) throw StandardOutputFailed();
  });
  machine.dos().setStandardOutputOnScreen(!options_.answerIsOutput || options_.haveDump);
  machine.setInputSource(&source);
  RunResult result = run(nullptr);
  machine.setInputSource(nullptr);
  machine.dos().setStandardOutputOnScreen(true);
  machine.dos().setStandardOutputSink(nullptr);
  if (!output.finish()) outputError_ = output.error();
  outputInsideALine_ = output.endsInsideALine();
  // Only a script file that changed since it was checked can fail now.
  if (!script.error().empty()) say(name_ + ": the key script changed while it ran: " + pc::controlsSpelledOut(script.error()) + "\n");
  return result;
}

// No terminal to show the screen in nor keys given: a program that only
// writes its output and ends runs as it would headless; one that waits for
// a key is told of in one line.
RunResult Host::runWithoutTerminal(pc::Machine& machine, const MachineRun& run) {
  RunResult result = runHeadless(machine, run);
  if (result.status != kExitScriptUsedUp) return result;
  return {kExitUsage, "no terminal to read keys from: run it in a terminal, or headless with --keys and --dump"};
}

// The screen is the terminal's while the program runs: its output is kept
// (the last part of it) and written once the terminal is given back.
RunResult Host::runInTerminal(pc::Machine& machine, const MachineRun& run, const TerminalFiles& files) {
  OutputTranscript transcript;
  RunResult result;
  {
    std::unique_ptr<Terminal> terminal = Terminal::open(nullptr, files.out, files.in, options_.mouse, error_);
    if (!terminal) return {};
    // In a terminal the machine keeps real time.
    TickClock realTime(monotonicNs());
    machine.clock().keepRealTime([realTime] { return realTime.clocksAt(monotonicNs()); });
    TerminalHost terminalHost(*terminal, realTime, monochromeAttributes(options_.display), printJobs_.get());
    terminalHost.showHintLine(hintLineText(name_, options_.hint));
    terminalHost.placeAtTopLeft(options_.topLeft);
    // The Linux program after a resident one has the whole terminal: its hot
    // key is said as the program first shows.
    if (!options_.run.empty()) terminalHost.sayOverChild(hintLineText(name_, options_.hint));
    machine.dos().setStandardOutputSink([&transcript](std::span<const uint8_t> bytes) { transcript.add(bytes); });
    machine.setInputSource(&terminalHost);
    result = run(&terminalHost);
    machine.setInputSource(nullptr);
    machine.dos().setStandardOutputSink(nullptr);
  }
  std::string kept = transcript.text();
  outputError_ = writeAll(STDOUT_FILENO, kept);
  outputInsideALine_ = !kept.empty() && kept.back() != '\n';
  return result;
}

}  // namespace

int runProgram(int argc, char** argv, ProgramFactory make, HostOptions defaults, ForegroundFactory afterResident) {
  return runProgram(argv[0], readCommandLine(argc, argv, defaults), std::move(make), std::move(afterResident));
}

int runProgram(int argc, char** argv, ForegroundFactory make, HostOptions defaults, ForegroundFactory afterResident) {
  return runProgram(argv[0], readCommandLine(argc, argv, defaults), std::move(make), std::move(afterResident));
}

CommandLine readCommandLine(int argc, char** argv, const HostOptions& defaults) {
  return parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), defaults);
}

int runProgram(const char* executable, CommandLine line, ProgramFactory make, ForegroundFactory afterResident) {
  return runProgram(executable, std::move(line), [make](ChildScreenHost*) { return make(); },
                    std::move(afterResident));
}

int runProgram(const char* executable, CommandLine line, ForegroundFactory make, ForegroundFactory afterResident) {
  // Past a file-size limit a write fails (and is reported) instead of
  // ending the run with SIGXFSZ and no word; a Linux child gets the default back.
  std::signal(SIGXFSZ, SIG_IGN);
  fs::path exe = ownExecutable(executable);
  std::string name = exe.filename().string();
  if (line.error.empty() && !line.options.run.empty() && !line.options.linuxProgram) {
    line.error = "--run is for the resident programs (txtsr, txtsrm, txsave and their bound copies)";
  }
  if (!line.error.empty()) {
    say(name + ": " + pc::controlsSpelledOut(line.error) + "\n" + "Try " + name + " --help\n");
    return kExitUsage;
  }
  if (line.options.help) {
    writeText(stdout, usageText(name, line.options.linuxProgram != nullptr));
    return 0;
  }
  if (line.options.version) {
    writeText(stdout, versionText(name));
    return 0;
  }
  Host host(name, line.options);
  return host.run(make, afterResident, exe, commandTail(line.programArguments));
}

}  // namespace host
