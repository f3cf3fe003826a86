// txview: TXVIEW as a Linux executable. FILE is a Linux path, relative or
// absolute; its folder is mounted read-only as drive H: and TXVIEW is given
// H:\NAME, the name under which DOS sees the file there (its alias, when
// the Linux name is no 8.3 name).
//   txview [HOST OPTIONS] FILE [SCREEN] [/B]
//   txview --list [HOST OPTIONS] FILE
//   txview --search WORD [HOST OPTIONS] FILE
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "apps/hint_lines.hpp"
#include "host/options.hpp"
#include "host/run_program.hpp"
#include "host/dos_names.hpp"
#include "programs/view/txview.hpp"
#include "tools/messages/safe_messages.hpp"

namespace {

namespace fs = std::filesystem;

constexpr char kHelpDrive = 'H';
constexpr size_t kMaxTail = 126;  // the PSP holds 127 characters and CR
constexpr int kExitBadFile = 2;

const char* const kUsage =
    "Usage: txview [HOST OPTIONS] FILE [SCREEN] [/B]\n"
    "       txview --list [HOST OPTIONS] FILE\n"
    "       txview --search WORD [HOST OPTIONS] FILE\n"
    "Views a help file, or the help bound into a program, in the emulated PC.\n"
    "SCREEN is a screen number or a screen name (any case); screen 1 when none.\n"
    "/B shows it in monochrome. On a screen F1 or ? shows the keys, / searches\n"
    "for a word from the screen shown, n or F3 goes to the next screen holding\n"
    "it, and Esc brings up the menu: Contents, Index, Search and Quit (Esc or q\n"
    "there leaves). --list prints every screen's number, name and first\n"
    "line; --search prints the screens whose text holds WORD (a word or phrase,\n"
    "any case). Exit status: 0 found, 1 not found, 2 a bad file or command line.\n"
    "FILE's folder is drive H: (read-only).\n\n";

std::string UpperCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// What Linux already tells about the file given, in a Linux user's words, or
// "" when it is there to read. The emulated DOS finds names in any case, so a
// name in another case in the same folder is the file too.
std::string FileProblem(const fs::path& file) {
  std::error_code ec;
  fs::path found = file;
  if (!fs::exists(found, ec)) {
    found.clear();
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), ec))
      if (UpperCase(entry.path().filename().string()) == UpperCase(file.filename().string())) found = entry.path();
    if (found.empty()) return "no such file";
  }
  if (fs::is_directory(found, ec)) return "is a folder, not a file";
  if (access(found.c_str(), R_OK) != 0) return "cannot be read: permission denied";
  return "";
}

// The file names and words given are quoted with their control characters
// spelled out, as the tools quote them.
int Fail(const std::string& message) {
  std::cerr << txtools::ShownSafely("txview: " + message + "\n");
  return kExitBadFile;
}

struct TxViewLine {
  std::string mode;    // "", "/L" or "/S"
  std::string phrase;  // for /S
  std::vector<std::string> rest;
};

// Takes --list or --search WORD off the front of the arguments.
bool TakeMode(std::vector<std::string> args, TxViewLine& line, std::string& error) {
  if (!args.empty() && args[0] == "--list") {
    line.mode = "/L";
    args.erase(args.begin());
  } else if (!args.empty() && (args[0] == "--search" || args[0].starts_with("--search="))) {
    line.mode = "/S";
    if (args[0] != "--search") {
      line.phrase = args[0].substr(9);
    } else if (args.size() > 1) {
      line.phrase = args[1];
      args.erase(args.begin());
    }
    args.erase(args.begin());
    if (line.phrase.find_first_not_of(' ') == std::string::npos) error = "--search needs a word";
  }
  line.rest = std::move(args);
  return error.empty();
}

}  // namespace

int main(int argc, char** argv) {
  auto make = [] { return std::make_shared<view::TxView>(); };
  TxViewLine line;
  std::string error;
  if (!TakeMode(std::vector<std::string>(argv + 1, argv + argc), line, error)) return Fail(error);
  host::CommandLine parsed = host::parseCommandLine(line.rest, {});
  if (parsed.options.version) return host::runProgram(argc, argv, make);
  if (parsed.options.help || (parsed.error.empty() && parsed.programArguments.empty())) {
    std::cout << kUsage;
    if (!parsed.options.help) return kExitBadFile;
  }
  if (parsed.error.empty() && !parsed.options.help) {
    fs::path file = fs::absolute(parsed.programArguments[0]);
    std::error_code ec;
    if (!fs::is_directory(file.parent_path(), ec))
      return Fail(parsed.programArguments[0] + ": no such folder");
    if (std::string problem = FileProblem(file); !problem.empty())
      return Fail(parsed.programArguments[0] + ": " + problem);
    parsed.error = host::mountAhead(parsed.options, {kHelpDrive, file.parent_path().string(), true});
    if (line.mode.empty()) parsed.options.hint = apps::HelpFileViewerHint();
    parsed.options.answerIsOutput = !line.mode.empty();
    // The tail TXVIEW reads, in place of the arguments given.
    std::vector<std::string> tail;
    if (!line.mode.empty()) tail.push_back(line.mode);
    tail.push_back(std::string{kHelpDrive, ':', '\\'} + host::dosNameInFolder(file));
    if (line.mode == "/S") tail.push_back(line.phrase);
    if (line.mode == "/L" && parsed.programArguments.size() > 1) return Fail("--list takes only the file");
    if (line.mode == "/S" && parsed.programArguments.size() > 1) return Fail("--search takes only the file");
    tail.insert(tail.end(), parsed.programArguments.begin() + 1, parsed.programArguments.end());
    if (host::commandTail(tail).size() > kMaxTail) return Fail("the command line is too long for DOS (126 characters)");
    parsed.programArguments = std::move(tail);
  }
  parsed.error = txtools::ShownSafely(parsed.error);  // it may quote an option or a folder given
  return host::runProgram(argv[0], std::move(parsed), make);
}
