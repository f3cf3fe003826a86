/*
 * Carries out the command line of txbind: it parses the arguments, settles the hot key and its
 * shown name, reads both inputs, has BindHelpFile build the bound copy in memory and writes it out
 * last. A usage mistake prints the usage text and gives status 2; any later problem goes through
 * Refuse and gives status 1. Problems travel as strings, empty for success, and each step runs
 * only when the one before left none.
 */
#include "tools/txbind/txbind_command.hpp"

#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "helpfile/program_identity.hpp"
#include "tools/messages/safe_messages.hpp"
#include "tools/output_file/output_file.hpp"
#include "tools/txbind/binding.hpp"
#include "tools/txbind/hot_key_name.hpp"
#include "tools/txhc/host_files.hpp"

namespace txbind {

namespace {

// Ctrl (04h) and left Shift (02h) make the high byte 06h; 3Bh is F1. The name below must be
// changed along with it.
constexpr uint16_t kDefaultHotKey = 0x063B;
constexpr const char* kDefaultHotKeyName = "Ctrl-LeftShift-F1";

constexpr const char* kUsage =
    "Usage: txbind VIEWER HELPFILE OUTPUT [--hot-key KEY] [--hot-key-name TEXT]\n"
    "       txbind --help | --version\n"
    "\n"
    "Writes OUTPUT: a copy of the viewer program VIEWER (TXEXE, TXEXEM, TXTSR or\n"
    "TXTSRM) with the help file HELPFILE bound into it and OUTPUT's file name in\n"
    "its name field. OUTPUT must have a DOS file name (up to 8 characters and an\n"
    "optional extension of up to 3); it may replace an earlier output, never an\n"
    "input. Nothing is written when anything is wrong. A bound copy whose help\n"
    "data a strip removed may be VIEWER: it is bound as the viewer it was made\n"
    "from, and txbind says so.\n"
    "\n"
    "For the resident viewers TXTSR and TXTSRM:\n"
    "  --hot-key KEY        the hot key by name: F1, Alt-F2, Ctrl-Shift-F1 (shift\n"
    "                       words Ctrl, Alt, Shift or LeftShift, RightShift before a\n"
    "                       key as key scripts name it, a letter or a digit); or in\n"
    "                       hex: shift-state mask in the high byte (01h right Shift,\n"
    "                       02h left Shift, 04h Ctrl, 08h Alt), scan code in the low\n"
    "                       byte; default Ctrl-Shift-F1 (063B)\n"
    "  --hot-key-name TEXT  the name the viewer shows for it, up to 43 characters;\n"
    "                       default \"Ctrl-LeftShift-F1\", or made from --hot-key\n"
    "                       (\"Alt-F2\" for Alt-F2 or 083C) when that alone is given\n";

// The optionals keep an option that was not given apart from one given with an empty value.
struct Arguments {
  std::vector<std::string> files;
  std::optional<std::string> hotKey;
  std::optional<std::string> hotKeyName;
};

std::string ParseArguments(const std::vector<std::string>& args, Arguments& parsed) {
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // The argument after the option is taken as its value whatever it looks like, even if it
    // starts with "--". An option given twice keeps the last value.
    if (arg == "--hot-key" || arg == "--hot-key-name") {
      if (k + 1 == args.size()) return arg + " needs a value";
      (arg == "--hot-key" ? parsed.hotKey : parsed.hotKeyName) = args[++k];
    } else if (arg.starts_with("--")) {
      return "unknown option " + arg;
    } else {
      parsed.files.push_back(arg);
    }
  }
  if (parsed.files.size() != 3) return "give VIEWER, HELPFILE and OUTPUT";
  // A name alone would be shown for the default key, which it might not describe.
  if (parsed.hotKeyName && !parsed.hotKey) return "give --hot-key with --hot-key-name";
  return "";
}

// 1 to 4 hexadecimal digits, with an optional 0x before or h after them.
std::optional<uint16_t> HotKey(std::string text) {
  // Either the prefix or the suffix is taken off, not both: "83Ch" is read as 083Ch, while "0x3Bh"
  // keeps its h and fails as a digit.
  if (text.starts_with("0x") || text.starts_with("0X")) text.erase(0, 2);
  else if (text.ends_with('h') || text.ends_with('H')) text.pop_back();
  // Four digits at most also keep the value within 16 bits.
  if (text.empty() || text.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  // The low byte is the scan code, so "0600" names shift keys without a key and is refused.
  if ((value & 0xFF) == 0) return std::nullopt;
  return static_cast<uint16_t>(value);
}

// The key of a scan code as a keyboard's key top names it; empty when unknown.
std::string KeyOfScanCode(uint8_t scan) {
  // F1 to F10 have consecutive codes, so 3Ch gives F2; F11 and F12 stand apart at 57h and 58h.
  if (scan >= 0x3B && scan <= 0x44) return "F" + std::to_string(scan - 0x3B + 1);
  if (scan == 0x57 || scan == 0x58) return "F" + std::to_string(scan - 0x57 + 11);
  // Within a keyboard row the scan codes run on from the row's start, in the order of the
  // characters. 25h lies 7 past 1Eh, which gives K in the third row. The two arrays must stay in
  // step.
  static constexpr std::string_view kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr uint8_t kRowStarts[] = {0x02, 0x10, 0x1E, 0x2C};
  for (size_t row = 0; row < 4; ++row) {
    if (scan >= kRowStarts[row] && scan < kRowStarts[row] + kRows[row].size()) {
      return std::string(1, kRows[row][scan - kRowStarts[row]]);
    }
  }
  switch (scan) {
    case 0x01: return "Esc";
    case 0x0E: return "Backspace";
    case 0x0F: return "Tab";
    case 0x1C: return "Enter";
    case 0x39: return "Space";
    default: return "";
  }
}

// The name a viewer shows for a hot key when none is given: the shift keys
// held, then the key ("Ctrl-LeftShift-F1" for 063B); empty when the key has
// no name here.
std::string HotKeyNameOf(uint16_t hotKey) {
  std::string key = KeyOfScanCode(static_cast<uint8_t>(hotKey & 0xFF));
  if (key.empty()) return "";
  // Bits of the high byte above 08h add nothing to the name. 083Ch has only the Alt bit set and
  // gives "Alt-F2".
  uint8_t shifts = static_cast<uint8_t>(hotKey >> 8);
  std::string name;
  if (shifts & 0x04) name += "Ctrl-";
  if (shifts & 0x08) name += "Alt-";
  if (shifts & 0x02) name += "LeftShift-";
  if (shifts & 0x01) name += "RightShift-";
  return name + key;
}

// A problem of VIEWER or HELPFILE led by the file's path, as the user gave it.
std::string NamingTheFile(const std::string& problem, const std::filesystem::path& viewer,
                          const std::filesystem::path& help) {
  // This depends on how the messages in binding.cpp begin: one that starts with another word, such
  // as that on the length of the hot key name, is shown without a path.
  if (problem.starts_with("HELPFILE")) return help.string() + ": " + problem;
  if (problem.starts_with("VIEWER")) return viewer.string() + ": " + problem;
  return problem;
}

int Refuse(std::ostream& err, const std::string& problem) {
  err << "txbind: " << problem << "; nothing written\n";
  return 1;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "txbind (Tarvix) " TX_VERSION "\n";
    return 0;
  }
  Arguments parsed;
  std::string problem = ParseArguments(args, parsed);
  if (!problem.empty()) {
    err << "txbind: " << problem << "\n" << kUsage;
    return 2;
  }
  const std::filesystem::path viewerPath = parsed.files[0], helpPath = parsed.files[1], outputPath = parsed.files[2];

  BindRequest request;
  // ParseArguments refuses a name without a key, so the key alone tells whether either option was
  // given.
  request.hotKeyGiven = parsed.hotKey.has_value();
  // The defaults are set for every viewer; BindHelpFile leaves them out of the trailer of a
  // stand-alone one.
  request.hotKey = kDefaultHotKey;
  request.hotKeyName = parsed.hotKeyName.value_or(kDefaultHotKeyName);
  if (parsed.hotKey) {
    // The spelling is chosen once: text that looks like a name is never retried as hex, so a
    // misspelt name is refused instead of being read as some other key.
    const bool named = LooksLikeAKeyName(*parsed.hotKey);
    auto key = named ? HotKeyNamed(*parsed.hotKey) : HotKey(*parsed.hotKey);
    if (!key) {
      return Refuse(err, "--hot-key " + *parsed.hotKey + " is not a hot key: " + HotKeyVocabulary() +
                             "; or 1-4 hex digits, scan code not 0");
    }
    request.hotKey = *key;
    if (!parsed.hotKeyName) {
      request.hotKeyName = HotKeyNameOf(*key);
      // A key typed by name but unknown to KeyOfScanCode is shown as the user typed it. A hex
      // value has no such text to fall back on, so it needs --hot-key-name.
      if (request.hotKeyName.empty() && named) request.hotKeyName = *parsed.hotKey;
      if (request.hotKeyName.empty()) {
        return Refuse(err, "--hot-key " + *parsed.hotKey + " has a scan code without a name here: give --hot-key-name too");
      }
    }
  }
  auto nameField = helpfile::NameFieldFor(outputPath.filename().string());
  if (!nameField) return Refuse(err, "OUTPUT " + outputPath.string() + " has no file name");
  request.nameField = *nameField;
  // Compared as files, not as text, so that a link or another spelling of an input's path is
  // refused too.
  for (const auto& input : {viewerPath, helpPath}) {
    if (txhc::SameFile(outputPath, input)) return Refuse(err, "OUTPUT " + outputPath.string() + " is an input");
  }

  // The request holds only spans into these vectors, so they must stay alive and unchanged in size
  // until BindHelpFile returns. The viewer is used once more for the note at the end.
  std::vector<uint8_t> viewer, help;
  problem = txhc::ReadHostFile(viewerPath, viewer);
  if (problem.empty()) problem = txhc::ReadHostFile(helpPath, help);
  if (!problem.empty()) return Refuse(err, problem);
  request.viewer = viewer;
  request.help = help;
  std::vector<uint8_t> bound;
  problem = BindHelpFile(request, bound);
  if (!problem.empty()) return Refuse(err, NamingTheFile(problem, viewerPath, helpPath));

  // The output takes the viewer's permission bits, so it can be run where the viewer could. The
  // mask drops the file type bits that st_mode also holds.
  struct stat info {};
  if (::stat(viewerPath.c_str(), &info) != 0) return Refuse(err, viewerPath.string() + ": cannot read its permissions");
  problem = txoutput::WriteOutputFile(outputPath, bound, info.st_mode & 07777);
  if (!problem.empty()) return Refuse(err, problem);
  // The note comes only after the file is written, and leaves the status at 0: binding into a
  // stripped copy is a success the user should hear about.
  std::string note = ViewerNote(viewer);
  if (!note.empty()) err << "txbind: " << NamingTheFile(note, viewerPath, helpPath) << "\n";
  return 0;
}

}  // namespace

int RunTxbind(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The wrapper must outlive Run, which writes its messages to the wrapper's stream; out is passed
  // on as it is.
  txtools::SafeMessages messages(err);
  return Run(args, out, messages.stream());
}

}  // namespace txbind
