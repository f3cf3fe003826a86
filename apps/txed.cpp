// txed: TXED as a Linux executable. FILE is a Linux path to a help file, a
// bound viewer program or a new file; its folder is drive E: (read and
// write), and TXED is given E:\NAME. --background NAME.BLD shows a TXSAVE
// capture behind the windows; its folder is drive F:, read-only. The
// capture is remembered for FILE in a side file of the editor's beside it
// (.NAME.txed: the help file format has no place for it) and used again
// when txed opens FILE without --background; --no-background forgets it.
//   txed [HOST OPTIONS] [--background NAME.BLD | --no-background] FILE
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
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
    "Usage: txed [HOST OPTIONS] [--background NAME.BLD | --no-background] FILE\n"
    "Edits the help file FILE (a new one when there is none), or the help bound\n"
    "into a viewer program, in the emulated PC: each screen shows where and as\n"
    "the viewer shows it, over a TXSAVE capture with --background. F1 in the\n"
    "editor lists its keys; F2 saves (the old file is replaced only once the new\n"
    "one is whole); Esc leaves, asking first when there are changes. The capture\n"
    "is remembered for FILE (in .FILE.txed beside it) until --no-background.\n"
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
  else if (!pc::isShortName(name))  // saving renames a new file into place, which DOS does under DOS names only
    problem = given + ": \"" + name + "\" is not a DOS file name (8 characters, a dot and 3); copy it to one";
  if (!problem.empty()) return "";
  parsed.error = host::mountAhead(parsed.options, {drive, file.parent_path().string(), readOnly});
  return std::string{drive, ':', '\\'} + UpperCase(name);
}

// The side file that remembers FILE's capture.
fs::path SideFile(const std::string& given) {
  fs::path file = fs::absolute(given);
  return file.parent_path() / ("." + file.filename().string() + ".txed");
}

std::string RememberedCapture(const fs::path& side) {
  std::ifstream in(side);
  std::string word, path;
  if (!(in >> word) || word != "background") return "";
  std::getline(in >> std::ws, path);
  std::error_code ec;
  return fs::is_regular_file(path, ec) ? path : "";
}

void RememberCapture(const fs::path& side, const std::string& capture) {
  std::ofstream(side) << "background " << fs::absolute(capture).string() << "\n";
}

// Takes --background NAME or --no-background off the arguments.
bool TakeBackground(std::vector<std::string>& args, std::string& background, bool& forget) {
  for (auto at = args.begin(); at != args.end(); ++at) {
    if (*at == "--") break;
    if (*at == "--no-background") {
      forget = true;
      args.erase(at);
      return true;
    }
    if (at->starts_with("--background=")) {
      background = at->substr(13);
      args.erase(at);
      return !background.empty();
    }
    if (*at == "--background") {
      if (at + 1 == args.end()) return false;
      background = *(at + 1);
      args.erase(at, at + 2);
      return !background.empty();
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  auto make = [] { return std::make_shared<editor::TxEd>(); };
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string background;
  bool forget = false;
  if (!TakeBackground(args, background, forget)) return Fail("--background needs a capture file (NAME.BLD)");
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
    fs::path side = SideFile(parsed.programArguments[0]);
    std::error_code ec;
    bool given = !background.empty();
    if (forget) fs::remove(side, ec);
    else if (!given) background = RememberedCapture(side);
    if (!background.empty()) {
      tail.push_back(Mounted(parsed, background, kCaptureDrive, true, problem));
      if (!problem.empty()) return Fail(problem);
      if (given) RememberCapture(side, background);
    }
    parsed.programArguments = std::move(tail);
  }
  parsed.error = txtools::ShownSafely(parsed.error);
  return host::runProgram(argv[0], std::move(parsed), make);
}
