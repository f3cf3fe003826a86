#include "programs/prompt/internal_commands.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "pc/dos/dos.hpp"
#include "pc/dos/error_codes.hpp"
#include "pc/dos/file_attributes.hpp"
#include "programs/prompt/batch_commands.hpp"

namespace prompt {

namespace {

constexpr uint8_t kEndOfText = 0x1A;  // Ctrl-Z: TYPE stops there
constexpr int kNotEnoughMemory = -8;  // what DOS's run gives for a program it cannot load

std::string Line(std::string_view text) { return std::string(text) + "\r\n"; }

void Cls(PromptSession& s, const TypedCommand&) { s.dos.clearScreen(); }

void Ver(PromptSession& s, const TypedCommand&) {
  DosVersion v = s.dos.version();
  char text[64];
  std::snprintf(text, sizeof text, "Tarvix DOS prompt, DOS version %u.%02u", v.major, v.minor);
  s.dos.write(Line(text));
}

void Mem(PromptSession& s, const TypedCommand&) {
  s.dos.write(Line("Largest free memory block: " + std::to_string(s.dos.largestFreeBlock()) + " bytes"));
}

// ECHO shows what follows the blank after it (ECHO. an empty line); ECHO
// OFF and ECHO ON hide and show the prompt and a batch file's commands;
// alone it tells which.
void Echo(PromptSession& s, const TypedCommand& c) {
  std::string word = DosUpper(c.arguments);
  if (word == "OFF" || word == "ON") {
    s.echo = word == "ON";
  } else if (c.arguments.empty() && !c.tail.starts_with(".")) {
    s.dos.write(Line(s.echo ? "ECHO is on" : "ECHO is off"));
  } else {
    s.dos.write(Line(c.tail.substr(1)));
  }
}

void Type(PromptSession& s, const TypedCommand& c) {
  if (c.arguments.empty()) return s.dos.write(Line("Required parameter missing"));
  uint16_t handle = 0;
  if (uint16_t error = s.dos.openForReading(c.arguments, handle)) {
    return s.dos.write(Line(std::string(FileErrorMessage(error)) + " - " + DosUpper(c.arguments)));
  }
  for (;;) {
    uint16_t count = 0;
    uint16_t error = s.dos.readChunk(handle, count);
    // A read error is reported here but still leaves through the break below, so the handle is
    // closed on that path too.
    if (error) s.dos.write(Line(std::string(FileErrorMessage(error)) + " - " + DosUpper(c.arguments)));
    if (error || count == 0) break;
    std::vector<uint8_t> bytes = s.dos.transferred(count);
    auto end = std::find(bytes.begin(), bytes.end(), kEndOfText);
    // Only a length is passed, since the bytes are still in the transfer area; the vector served
    // just to find the Ctrl-Z. With 512 bytes read and 0x1A at index 100, 100 bytes are written
    // and the loop ends; without one, end - begin is the whole count.
    s.dos.writeTransferred(static_cast<uint16_t>(end - bytes.begin()));
    if (end != bytes.end()) break;
  }
  s.dos.close(handle);
}

// ---- DIR ----

// What DIR lists: a folder or a drive means all its files.
std::string DirectoryPattern(PromptSession& s, const std::string& argument) {
  if (argument.empty()) return "*.*";
  char last = argument.back();
  if (last == ':' || last == '\\') return argument + "*.*";
  uint16_t attributes = 0;
  bool wildcards = argument.find_first_of("*?") != std::string::npos;
  if (!wildcards && s.dos.attributes(argument, attributes) == 0 && (attributes & pc::kDirectoryAttribute)) {
    return argument + "\\*.*";
  }
  return argument;
}

// "C:\" or "C:\SUB": the drive and folder a pattern searches. A pattern
// that does not begin at a root is read from its drive's current folder.
std::string DirectoryShown(PromptSession& s, const std::string& pattern) {
  std::string path = DosUpper(pattern);
  char letter = s.dos.currentDrive();
  if (path.size() >= 2 && path[1] == ':') {
    letter = path[0];
    path = path.substr(2);
  }
  std::string folder;
  // With "C:\SUB" as the current folder, "*.TXT" becomes "C:\SUB\*.TXT" here and "C:\SUB" once the
  // last part is cut off. currentFolder gives the drive letter along with the folder, so only the
  // other branch has to add one.
  if (!path.starts_with("\\") && s.dos.currentFolder(letter, folder) == 0) {
    path = (folder.ends_with("\\") ? folder : folder + "\\") + path;
  } else {
    path = std::string(1, letter) + ":" + path;
  }
  std::string shown = path.substr(0, path.find_last_of('\\'));
  return shown.size() == 2 ? shown + "\\" : shown;  // "C:" is the root, "C:\"
}

std::string EntryLine(const FoundEntry& e) {
  std::string name = e.name;
  std::string extension;
  if (size_t dot = name.find('.'); dot != std::string::npos && dot > 0 && name != "..") {
    extension = name.substr(dot + 1);
    name = name.substr(0, dot);
  }
  char size[16];
  if (e.attributes & pc::kDirectoryAttribute) {
    std::snprintf(size, sizeof size, "%-10s", "  <DIR>");
  } else {
    std::snprintf(size, sizeof size, "%10lu", static_cast<unsigned long>(e.size));
  }
  int hour = e.time >> 11;
  char text[80];
  std::snprintf(text, sizeof text, "%-8s %-3s %s %02u-%02u-%02u  %2d:%02u%c", name.c_str(), extension.c_str(), size,
                e.date >> 5 & 0x0F, e.date & 0x1F, (1980 + (e.date >> 9)) % 100, hour % 12 == 0 ? 12 : hour % 12,
                e.time >> 5 & 0x3F, hour < 12 ? 'a' : 'p');
  return Line(text);
}

void Dir(PromptSession& s, const TypedCommand& c) {
  std::string pattern = DirectoryPattern(s, c.arguments);
  FoundEntry entry;
  uint16_t error = s.dos.findFirst(pattern, pc::kDirectoryAttribute, entry);
  if (error && error != pc::kNoMoreFiles && error != pc::kFileNotFound) return s.dos.write(Line(FileErrorMessage(error)));
  s.dos.write("\r\n Directory of " + DirectoryShown(s, pattern) + "\r\n\r\n");
  if (error) return s.dos.write(Line("File not found"));
  unsigned files = 0;
  uint64_t bytes = 0;
  for (; error == 0; error = s.dos.findNext(entry)) {
    s.dos.write(EntryLine(entry));
    if (entry.attributes & pc::kDirectoryAttribute) continue;
    ++files;
    bytes += entry.size;
  }
  char total[80];
  std::snprintf(total, sizeof total, "%9u file(s) %14llu bytes", files, static_cast<unsigned long long>(bytes));
  s.dos.write(Line(total));
}

// ---- CD ----

// CD alone, or with a drive only, tells that drive's current folder; with a
// folder, makes it the current folder of its drive.
void Cd(PromptSession& s, const TypedCommand& c) {
  const std::string& target = c.arguments;
  // "D:" only tells the folder, while "D:\SUB" or "SUB" goes on to changeFolder.
  if (target.empty() || (target.size() == 2 && target[1] == ':')) {
    char letter = target.empty() ? s.dos.currentDrive() : DosUpper(target)[0];
    std::string folder;
    if (s.dos.currentFolder(letter, folder) != 0) return s.dos.write(Line("Invalid drive"));
    return s.dos.write(Line(folder));
  }
  if (s.dos.changeFolder(target) != 0) s.dos.write(Line("Invalid directory"));
}

// ---- LINUX ----

// Runs a command line of the host system as the foreground program, through
// the maker the prompt was given; alone it starts the user's shell. Only a
// line the user typed: a DOS program that puts keys in the keyboard buffer,
// or a resident one that answers the keyboard services, must not run a
// command outside the emulated PC.
void Linux(PromptSession& s, const TypedCommand& c) {
  const HostCommandMaker* make = s.registry.hostCommand();
  if (!make) return s.dos.write(Line("LINUX is not available here"));
  if (!c.typed) return s.dos.write(Line("LINUX runs only a command typed at the keyboard"));
  std::string command = c.arguments.empty() ? "exec \"${SHELL:-/bin/sh}\"" : c.arguments;
  std::shared_ptr<pc::Program> program = (*make)(command);
  if (s.machine.dos().run(program, "T:\\" + program->name(), c.tail) == kNotEnoughMemory)
    s.dos.write(Line("Not enough memory"));
}

// ---- HELP ----

// Each line of it fits the 80 columns of the screen.
void Help(PromptSession& s, const TypedCommand&) {
  s.dos.write(Line("Commands: CD [folder]  CLS  DIR [files]  ECHO [text|ON|OFF]  EXIT  HELP  MEM"));
  s.dos.write(Line("          PATH [folders]  SET [name=value]  TYPE file  VER"));
  s.dos.write(Line("          Batch files (.BAT): CALL  GOTO label  PAUSE  REM  SHIFT"));
  s.dos.write(Line("          IF [NOT] ERRORLEVEL n | EXIST file | text==text  command"));
  s.dos.write(Line("          command >file >>file <file, command | command: redirection."));
  if (s.registry.hostCommand()) s.dos.write(Line("          LINUX [command] runs a Linux command (alone: a shell)."));
  s.dos.write(Line("          A: to Z: changes the current drive."));
  constexpr size_t kWidest = 79;  // a line of 80 would wrap before its CR LF
  std::string programs = "Programs:";
  for (const std::string& kind : s.registry.kinds()) {
    if (programs.size() + 1 + kind.size() > kWidest) {
      s.dos.write(Line(programs));
      programs = "         ";
    }
    programs += " " + kind;
  }
  std::string ending = ", and their bound copies.";
  if (programs.size() + ending.size() > kWidest) {
    s.dos.write(Line(programs + ","));
    programs = "         ";
    ending = " and their bound copies.";
  }
  s.dos.write(Line(programs + ending));
  s.dos.write(Line("A program is looked for in the current folder, on the PATH, then on drive T:."));
}

constexpr std::array kCommands{
    InternalCommand{"CALL", Call, false},   InternalCommand{"CD", Cd, true},       InternalCommand{"CHDIR", Cd, true},
    InternalCommand{"CLS", Cls, false},     InternalCommand{"DIR", Dir, true},     InternalCommand{"ECHO", Echo, true},
    InternalCommand{"GOTO", Goto, false},   InternalCommand{"HELP", Help, true},   InternalCommand{"IF", If, false},
    InternalCommand{"LINUX", Linux, true},  InternalCommand{"MEM", Mem, true},     InternalCommand{"PATH", Path, true},
    InternalCommand{"PAUSE", Pause, true},  InternalCommand{"REM", Rem, false},    InternalCommand{"SET", Set, true},
    InternalCommand{"SHIFT", Shift, false}, InternalCommand{"TYPE", Type, true},   InternalCommand{"VER", Ver, true},
};

void ChangeDrive(PromptSession& s, const TypedCommand& c) {
  char letter = c.word[0];
  // Success is judged by asking for the current drive again: if it is not the wanted letter, the
  // drive was not selected.
  s.dos.selectDrive(letter);
  if (s.dos.currentDrive() != letter) s.dos.write(Line("Invalid drive"));
}

// One entry serves all 26 letters. Its name is never compared; ChangeDrive takes the letter from
// the typed word.
constexpr InternalCommand kDriveChange{"A:", ChangeDrive, true};

}  // namespace

// The word must already be in upper case: "dir" or "c:" finds nothing. The result points to static
// data and stays valid.
const InternalCommand* FindInternalCommand(const std::string& word) {
  if (word.size() == 2 && word[0] >= 'A' && word[0] <= 'Z' && word[1] == ':') return &kDriveChange;
  for (const InternalCommand& c : kCommands) {
    if (c.name == word) return &c;
  }
  return nullptr;
}

std::string_view FileErrorMessage(uint16_t error) {
  struct ErrorMessage {
    uint16_t error;
    std::string_view text;
  };
  static constexpr std::array kMessages{
      ErrorMessage{pc::kFileNotFound, "File not found"},
      ErrorMessage{pc::kPathNotFound, "Path not found"},
      ErrorMessage{pc::kTooManyOpenFiles, "Too many files open"},
      ErrorMessage{pc::kAccessDenied, "Access denied"},
      ErrorMessage{pc::kInvalidDrive, "Invalid drive"},
      ErrorMessage{pc::kNoMoreFiles, "File not found"},
  };
  for (const ErrorMessage& m : kMessages) {
    if (m.error == error) return m.text;
  }
  return "Error reading file";
}

}  // namespace prompt
