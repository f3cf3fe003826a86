#pragma once
// The host's own command-line options. They begin with "--" and come before
// the program's arguments; what follows them is the program's DOS command tail.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/core/config.hpp"
#include "pc/dos/program.hpp"

namespace host {

class ChildScreenHost;

// A host folder mounted as one more drive (--drive, or set by the
// executable's main()); a read-only drive refuses every change on it with
// "access denied", never a critical error.
struct DriveMount {
  char letter;
  std::string folder;
  bool readOnly = false;
};

struct HostOptions {
  std::string keys;         // --keys: the key script; --keys-file: the file holding it
  bool haveKeys = false;
  bool keysFromFile = false;
  std::string dump;         // --dump: file for the final screen, "-" for standard output
  bool haveDump = false;
  bool mouse = true;        // --no-mouse leaves the mouse driver out
  pc::Display display = pc::Display::VgaColour;
  uint8_t dosMajor = 5;     // --dos-version N.N
  uint8_t dosMinor = 0;
  std::string printerFile;  // --prn: where printer output goes
  bool rawOutput = false;   // --raw-output: DOS's standard output bytes unchanged (not to a terminal)
  std::string run;          // --run: a Linux command to go on into after staying resident
  bool topLeft = false;     // --top-left: the PC screen at the terminal's top left, not centred
  bool help = false;
  bool version = false;  // --version: name and version, then nothing else
  // The keys to use and to leave the program, in a few words, for the host's
  // line below the PC screen where the terminal has a row to spare
  // (hint_line.hpp); the host puts the executable's name before them. Empty:
  // no such line.
  std::string hint;
  // The program's answer is its standard output, not its screen (a listing):
  // it runs headless, and its output goes to Linux alone, not on the PC's
  // screen unless --dump asks for that screen.
  bool answerIsOutput = false;
  std::vector<DriveMount> drives;  // mounted first: those the executable's main() sets, then --drive's
  pc::ProcessorAttacher cpu = nullptr;  // an x86 processor, for the real DOS programs of the prompt
  // What runs a Linux command as the foreground (--run), shown through the
  // terminal host given (null: headless); null where the executable does not
  // offer it.
  std::function<std::shared_ptr<pc::Program>(const std::string& command, ChildScreenHost* screenHost)> linuxProgram;
};

struct CommandLine {
  HostOptions options;
  std::vector<std::string> programArguments;
  std::string error;  // empty when the command line is sound
};

// Reads the host options from args (argv without argv[0]), on top of defaults.
// "--" ends the host options; so does the first argument not beginning with "--".
CommandLine parseCommandLine(const std::vector<std::string>& args, const HostOptions& defaults);

// The DOS command tail: the arguments joined by blanks, led by a blank as DOS
// passes it; empty when there are none.
std::string commandTail(const std::vector<std::string>& programArguments);

// The adapter of a --display name (the pc::Display names, any case).
bool displayByName(const std::string& name, pc::Display& display);

// "5", "5.0", "3.3", "3.30", "6.22": major and minor as DOS reports them
// (a one-digit minor counts tenths, so 3.3 is 3.30).
bool dosVersionFromText(const std::string& text, uint8_t& major, uint8_t& minor);

// "D=/srv/data", "d=data,ro": the letter (any case), the folder and whether
// it is read-only; an error message when the text is no such mount.
std::string driveMountFromText(const std::string& text, DriveMount& mount);

// Mounts a drive of the executable's own ahead of the --drive ones, for an
// executable that knows its folder only once it has read its arguments; an
// error, as --drive gives one, when a --drive took the letter already.
std::string mountAhead(HostOptions& options, const DriveMount& mount);

// The drive that holds the executables' folder; --drive cannot take it.
constexpr char kProgramsDrive = 'T';

// The --help text; program is the executable's name. linuxCommands: its run
// may reach the DOS prompt, whose LINUX command is then told of.
std::string usageText(const std::string& program, bool linuxCommands = false);

// The --version line: "NAME (Tarvix) VERSION".
std::string versionText(const std::string& program);

}  // namespace host
