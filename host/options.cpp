/*
 * Reads the host's options by looking each argument up in a table whose entries carry a function
 * that checks the value and stores it in HostOptions. The parser starts from the defaults, applies
 * options from left to right and stops at the first error, so a repeated option replaces its
 * earlier value, while drives add up. Errors travel as strings, an empty one meaning success. The
 * text converters for displays, DOS versions and drives write their result only when the whole
 * text is valid, which lets the table's functions pass option fields to them directly.
 */
#include "host/options.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace host {

namespace {

struct DisplayName {
  std::string_view name;
  pc::Display display;
};

constexpr std::array kDisplayNames{
    DisplayName{"Monochrome", pc::Display::Monochrome},
    DisplayName{"Hercules", pc::Display::Hercules},
    DisplayName{"Cga", pc::Display::Cga},
    DisplayName{"EgaMonochrome", pc::Display::EgaMonochrome},
    DisplayName{"EgaEnhanced", pc::Display::EgaEnhanced},
    DisplayName{"VgaMonochrome", pc::Display::VgaMonochrome},
    DisplayName{"VgaColour", pc::Display::VgaColour},
    DisplayName{"McgaMonochrome", pc::Display::McgaMonochrome},
    DisplayName{"McgaColour", pc::Display::McgaColour},
    DisplayName{"EgaStandardColour", pc::Display::EgaStandardColour},
    DisplayName{"VgaMonochromeInColourMode", pc::Display::VgaMonochromeInColourMode},
};

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter too: std::tolower is undefined for negative char values other than EOF.
bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The empty text is refused explicitly, since all_of accepts it. dosVersionFromText relies on
// this: std::stoi throws when it finds no digits.
bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One host option: its name, whether it takes a value, and what it sets.
// apply returns an error message, or an empty string.
struct OptionRule {
  std::string_view name;
  bool takesValue;
  // For an option that takes no value this is called with an empty string, which those functions
  // ignore.
  std::string (*apply)(HostOptions& o, const std::string& value);
};

// An empty script is accepted, and haveKeys tells it from no script at all. --keys and --keys-file
// share one field, so the last one given wins and must set keysFromFile either way.
std::string setKeys(HostOptions& o, const std::string& v) {
  o.keys = v;
  o.haveKeys = true;
  o.keysFromFile = false;
  return {};
}
std::string setKeysFile(HostOptions& o, const std::string& v) {
  if (v.empty()) return "--keys-file needs a file name";
  o.keys = v;
  o.haveKeys = true;
  o.keysFromFile = true;
  return {};
}
std::string setDump(HostOptions& o, const std::string& v) {
  if (v.empty()) return "--dump needs a file name (or - for standard output)";
  o.dump = v;
  o.haveDump = true;
  return {};
}
std::string setNoMouse(HostOptions& o, const std::string&) {
  o.mouse = false;
  return {};
}
// On an unknown name o.display keeps its value, and the error lists the names straight from the
// table, so it follows additions there.
std::string setDisplay(HostOptions& o, const std::string& v) {
  if (displayByName(v, o.display)) return {};
  std::string names;
  for (const DisplayName& d : kDisplayNames) names += " " + std::string(d.name);
  return "unknown display type '" + v + "'; one of:" + names;
}
std::string setDosVersion(HostOptions& o, const std::string& v) {
  if (dosVersionFromText(v, o.dosMajor, o.dosMinor)) return {};
  return "--dos-version wants a version such as 5.0 or 3.30, not '" + v + "'";
}
std::string setPrinter(HostOptions& o, const std::string& v) {
  if (v.empty()) return "--prn needs a file name";
  o.printerFile = v;
  return {};
}
// Compares letters exactly, so both sides must be upper case; driveMountFromText delivers them
// that way.
bool isMounted(const HostOptions& o, char letter) {
  return std::any_of(o.drives.begin(), o.drives.end(), [letter](const DriveMount& d) { return d.letter == letter; });
}
std::string alreadyMounted(char letter) { return std::string("--drive: ") + letter + ": is mounted already"; }

// The checks run on the parsed letter, already upper case, so "t=/x" is refused just as "T=/x" is.
// A letter counts as taken whether an earlier --drive or the defaults mounted it.
std::string setDrive(HostOptions& o, const std::string& v) {
  DriveMount mount;
  if (std::string problem = driveMountFromText(v, mount); !problem.empty()) return problem;
  if (mount.letter == kProgramsDrive) {
    return std::string("--drive cannot mount ") + kProgramsDrive + ": (the programs' own folder, read-only)";
  }
  if (isMounted(o, mount.letter)) return alreadyMounted(mount.letter);
  o.drives.push_back(mount);
  return {};
}
std::string setRawOutput(HostOptions& o, const std::string&) {
  o.rawOutput = true;
  return {};
}
std::string setRun(HostOptions& o, const std::string& v) {
  // A command of nothing but blanks and tabs is refused like an empty one; any other is stored
  // unchanged, with its leading blanks.
  if (v.find_first_not_of(" \t") == std::string::npos) return "--run needs a command";
  o.run = v;
  return {};
}
std::string setTopLeft(HostOptions& o, const std::string&) {
  o.topLeft = true;
  return {};
}
std::string setHelp(HostOptions& o, const std::string&) {
  o.help = true;
  return {};
}
std::string setVersion(HostOptions& o, const std::string&) {
  o.version = true;
  return {};
}

constexpr std::array kOptions{
    OptionRule{"--keys", true, setKeys},
    OptionRule{"--keys-file", true, setKeysFile},
    OptionRule{"--dump", true, setDump},
    OptionRule{"--no-mouse", false, setNoMouse},
    OptionRule{"--display", true, setDisplay},
    OptionRule{"--dos-version", true, setDosVersion},
    OptionRule{"--prn", true, setPrinter},
    OptionRule{"--drive", true, setDrive},
    OptionRule{"--raw-output", false, setRawOutput},
    OptionRule{"--run", true, setRun},
    OptionRule{"--top-left", false, setTopLeft},
    OptionRule{"--help", false, setHelp},
    OptionRule{"--version", false, setVersion},
};

// Names match exactly, case included, and abbreviations are not recognised. The pointer leads into
// the constant table, so it stays valid for the whole run.
const OptionRule* ruleFor(std::string_view name) {
  for (const OptionRule& rule : kOptions)
    if (rule.name == name) return &rule;
  return nullptr;
}

}  // namespace

// On an error the result holds the options applied up to that point and no program arguments, so
// the caller must look at error first.
CommandLine parseCommandLine(const std::vector<std::string>& args, const HostOptions& defaults) {
  CommandLine line;
  line.options = defaults;
  size_t i = 0;
  while (i < args.size() && args[i].starts_with("--")) {
    const std::string& arg = args[i++];
    // The index has already moved past the "--", so the program does not get it; a second "--"
    // would reach the program as an argument.
    if (arg == "--") break;
    size_t equals = arg.find('=');
    // Only the first equals sign divides: "--drive=D=/srv/data" gives the name "--drive" and the
    // value "D=/srv/data". Without one, equals is npos and substr returns the whole argument.
    std::string name = arg.substr(0, equals);
    const OptionRule* rule = ruleFor(name);
    if (!rule) {
      line.error = "unknown option " + name;
      return line;
    }
    std::string value;
    if (equals != std::string::npos) {
      if (!rule->takesValue) {
        line.error = name + " takes no value";
        return line;
      }
      // "--keys=" arrives here with an empty value, which is not the same as a missing one;
      // whether it is acceptable is left to the option's own function.
      value = arg.substr(equals + 1);
    } else if (rule->takesValue) {
      if (i == args.size()) {
        line.error = name + " needs a value";
        return line;
      }
      // The next argument is taken whatever it looks like, so "--dump --help" names a dump file
      // "--help" and shows no help.
      value = args[i++];
    }
    line.error = rule->apply(line.options, value);
    if (!line.error.empty()) return line;
  }
  line.programArguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return line;
}

std::string commandTail(const std::vector<std::string>& programArguments) {
  std::string tail;
  for (const std::string& a : programArguments) tail += " " + a;
  return tail;
}

bool displayByName(const std::string& name, pc::Display& display) {
  for (const DisplayName& d : kDisplayNames) {
    if (sameLetters(d.name, name)) {
      display = d.display;
      return true;
    }
  }
  return false;
}

// Traced: "3.3" gives major 3 and minor 3 * 10 = 30, "3.03" gives minor 3, "6.22" gives 22, and
// "5" gets the minor text "0". "5." is refused because its minor part is empty.
bool dosVersionFromText(const std::string& text, uint8_t& major, uint8_t& minor) {
  size_t dot = text.find('.');
  std::string majorText = text.substr(0, dot);
  std::string minorText = dot == std::string::npos ? "0" : text.substr(dot + 1);
  // Two digits at most keep std::stoi within range and both numbers below 100, so the later casts
  // to uint8_t lose nothing.
  if (!allDigits(majorText) || majorText.size() > 2 || !allDigits(minorText) || minorText.size() > 2) return false;
  int m = std::stoi(majorText);
  int n = std::stoi(minorText) * (minorText.size() == 1 ? 10 : 1);
  if (m < 2 || m > 10) return false;
  major = static_cast<uint8_t>(m);
  minor = static_cast<uint8_t>(n);
  return true;
}

// Inserting at the front puts this mount before those already in the list. The letter is taken as
// given, so the caller must pass it in upper case for the duplicate check to work.
std::string mountAhead(HostOptions& options, const DriveMount& mount) {
  if (isMounted(options, mount.letter)) return alreadyMounted(mount.letter);
  options.drives.insert(options.drives.begin(), mount);
  return {};
}

// Traced: "d=data,ro" gives letter D, folder "data" and readOnly true. The folder is not looked up
// here, only the form of the text is checked.
std::string driveMountFromText(const std::string& text, DriveMount& mount) {
  const std::string wanted = "--drive wants LETTER=FOLDER[,ro] (such as D=/srv/data,ro), not '" + text + "'";
  if (text.size() < 3 || text[1] != '=') return wanted;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'Z') return "--drive: '" + text.substr(0, 1) + "' is no drive letter (A to Z)";
  std::string folder = text.substr(2);
  // Only a lower-case ",ro" at the very end counts, and it is removed once; a comma elsewhere
  // stays part of the folder name. "D=,ro" leaves no folder and is refused below.
  bool readOnly = folder.ends_with(",ro");
  if (readOnly) folder.resize(folder.size() - 3);
  if (folder.empty()) return wanted;
  mount = {letter, folder, readOnly};
  return {};
}

std::string usageText(const std::string& program, bool linuxCommands) {
  std::string linux = linuxCommands ? "At the DOS prompt, LINUX [command] runs a Linux command (alone: a shell), only\n"
                                      "from a line typed at this terminal or in the key script. A Linux command,\n"
                                      "this one or --run's, gets only the keys typed: no DOS program can start one\n"
                                      "or type into one.\n"
                                    : "";
  // The options and display types are written out by hand here, so a new entry in kOptions or
  // kDisplayNames needs its line added to this text as well.
  return "usage: " + program + " [host options] [program arguments]\n"
         "Runs the DOS program " + program + " in an emulated PC, in this terminal.\n"
         "The current directory is drive C:, the program's own folder drive T: (read-only).\n"
         "Host options (before the program's arguments; -- ends them):\n"
         "  --keys SCRIPT      run headless, with input from the key script SCRIPT\n"
         "                     (\"Tab Enter Esc\"; key names in host/README.md)\n"
         "  --keys-file FILE   the same with the script read from FILE\n"
         "  --dump FILE        run headless and write the final screen to FILE (- for\n"
         "                     standard output); without --keys the run has no input\n"
         "  --no-mouse         leave the mouse driver out\n"
         "  --display TYPE     the display adapter: Monochrome Hercules Cga EgaMonochrome\n"
         "                     EgaEnhanced VgaMonochrome VgaColour (the default)\n"
         "                     McgaMonochrome McgaColour EgaStandardColour\n"
         "                     VgaMonochromeInColourMode\n"
         "  --dos-version N.N  the DOS version reported (default 5.0)\n"
         "  --prn FILE         printer output goes to FILE\n"
         "  --drive L=FOLDER[,ro]  mount FOLDER as drive L: (read-only with ,ro);\n"
         "                     repeatable; C: may be given another folder, T: not\n"
         "  --raw-output       copy DOS standard output to a file or pipe byte for byte\n"
         "                     (to a terminal it is always text)\n"
         "  --run COMMAND      a resident program goes on into this Linux command (run\n"
         "                     by /bin/sh -c) instead of the DOS prompt; the run ends\n"
         "                     when it ends\n"
         "  --top-left         the PC screen at the top left of a larger terminal, not\n"
         "                     centred\n"
         "  --help             this text\n"
         "  --version          the program's name and the Tarvix version\n"
         "Exit status: the program's exit code, 3 when the key script was used up while\n"
         "the program waited for input, 1 when the machine stopped on a fault, 2 for a\n"
         "command line the host cannot use.\n" +
         linux;
}

// TX_VERSION must be a macro for a string literal, as it is joined to its neighbours at compile
// time.
std::string versionText(const std::string& program) { return program + " (Tarvix) " TX_VERSION "\n"; }

}  // namespace host
