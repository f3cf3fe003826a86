// txed: TXED as a Linux executable. FILE is a Linux path to a help file, a
// bound viewer program or a new file; its folder is drive E: (read and
// write), and TXED is given E:\NAME. --background NAME.BLD shows a TXSAVE
// capture behind the windows; its folder is drive F:, read-only.
//   txed [HOST OPTIONS] [--background NAME.BLD] FILE
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/options.hpp"
#include "host/run_program.hpp"
#include "pc/dos/short_names.hpp"
#include "programs/editor/txed.hpp"
#include "tools/messages/safe_messages.hpp"

namespace {

namespace fs = std::filesystem;

constexpr char kFileDrive = 'E';
constexpr char kCaptureDrive = 'F';
constexpr int kExitBadFile = 2;

const char* const kUsage =
    "Usage: txed [HOST OPTIONS] [--background NAME.BLD] FILE\n"
    "Edits the help file FILE (a new one when there is none), or the help bound\n"
    "into a viewer program, in the emulated PC: each screen shows where and as\n"
    "the viewer shows it, over a TXSAVE capture with --background. F1 in the\n"
    "editor lists its keys; F2 saves (the old file is replaced only once the new\n"
    "one is whole); Esc leaves, asking first when there are changes.\n"
    "Exit status: 0 saved or unchanged, 1 left without saving, 2 a bad file or\n"
    "command line. FILE's name must be a DOS name (8.3).\n\n";

std::string UpperCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

int Fail(const std::string& message) {
  std::cerr << txtools::ShownSafely("txed: " + message + "\n");
  return kExitBadFile;
}

// The DOS name of `given` on `drive`, its folder mounted there; "" and a
// message when it cannot be.
std::string Mounted(host::CommandLine& parsed, const std::string& given, char drive, bool readOnly,
                    std::string& problem) {
  fs::path file = fs::absolute(given);
  std::string name = file.filename().string();
  std::error_code ec;
  if (!fs::is_directory(file.parent_path(), ec)) problem = given + ": no such folder";
  else if (fs::is_directory(file, ec)) problem = given + ": is a folder, not a file";
  else if (!pc::isShortName(name))
    problem = given + ": \"" + name + "\" is not a DOS file name (8 characters, a dot and 3)";
  if (!problem.empty()) return "";
  parsed.error = host::mountAhead(parsed.options, {drive, file.parent_path().string(), readOnly});
  return std::string{drive, ':', '\\'} + UpperCase(name);
}

}  // namespace

int main(int argc, char** argv) {
  auto make = [] { return std::make_shared<editor::TxEd>(); };
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string background;
  auto option = std::find_if(args.begin(), args.end(), [](const std::string& a) {
    return a == "--background" || a.starts_with("--background=");
  });
  if (option != args.end()) {
    if (*option != "--background") {
      background = option->substr(13);
      args.erase(option);
    } else if (option + 1 != args.end()) {
      background = *(option + 1);
      args.erase(option, option + 2);
    } else {
      return Fail("--background needs a capture file (NAME.BLD)");
    }
  }
  host::CommandLine parsed = host::parseCommandLine(args, {});
  if (parsed.options.version) return host::runProgram(argc, argv, make);
  if (parsed.options.help || (parsed.error.empty() && parsed.programArguments.empty())) {
    std::cout << kUsage;
    if (!parsed.options.help) return kExitBadFile;
  }
  if (parsed.error.empty() && !parsed.options.help) {
    if (parsed.programArguments.size() > 1) return Fail("one FILE at a time");
    std::string problem;
    std::vector<std::string> tail{Mounted(parsed, parsed.programArguments[0], kFileDrive, false, problem)};
    if (!problem.empty()) return Fail(problem);
    if (!background.empty()) {
      tail.push_back(Mounted(parsed, background, kCaptureDrive, true, problem));
      if (!problem.empty()) return Fail(problem);
    }
    parsed.programArguments = std::move(tail);
  }
  parsed.error = txtools::ShownSafely(parsed.error);
  return host::runProgram(argv[0], std::move(parsed), make);
}
