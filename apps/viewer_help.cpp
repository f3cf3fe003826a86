/*
 * Builds what the viewers tell their user about --help, a file argument they do not read, and the
 * error they ended with. Much of the wording depends on whether help is bound into the running
 * program, which is found by decoding the last bytes of its own file. Nothing is remembered: each
 * question about the trailer reads the file again, so the functions share no state and need no
 * order of calls.
 */
#include "apps/viewer_help.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "helpfile/records.hpp"
#include "programs/kinds/kinds.hpp"

namespace apps {

namespace {

// The bind trailer at the end of this program's own file, if one is there.
// (stdio, as the host: iostreams would be set up at every start for nothing.)
std::optional<helpfile::BindTrailer> OwnTrailer() {
  std::FILE* self = std::fopen("/proc/self/exe", "rb");
  if (!self) return std::nullopt;
  std::array<uint8_t, helpfile::BindTrailer::kSize> bytes{};
  // The seek fails in a file shorter than a trailer, and then nothing is read; a short read counts
  // as no trailer too.
  bool read = std::fseek(self, -static_cast<long>(bytes.size()), SEEK_END) == 0 &&
              std::fread(bytes.data(), 1, bytes.size(), self) == bytes.size();
  std::fclose(self);
  if (!read) return std::nullopt;
  helpfile::BindTrailer trailer = helpfile::BindTrailer::decode(bytes);
  if (!trailer.isTrailer()) return std::nullopt;
  return trailer;
}

}  // namespace

std::string WhatThisCopyIs(const std::string& what) {
  if (!OwnTrailer()) return what;
  std::error_code ec;
  // With ec given, a link that cannot be read sets the error instead of throwing, and the fallback
  // name is used.
  std::string name = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
  return (ec ? std::string("this program") : name) + ": help bound into a copy of " + what;
}

std::string IgnoredFileAdvice(const std::string& program, const host::CommandLine& line) {
  if (line.options.help || line.options.version || !line.error.empty()) return "";
  for (const std::string& argument : line.programArguments) {
    std::error_code ec;
    // BOOK.HLP counts even where no such file exists; any other argument must be a regular file.
    // The first that counts is the only one reported.
    bool helpFileName = argument.size() > 4 && (argument.ends_with(".hlp") || argument.ends_with(".HLP"));
    if (!helpFileName && !std::filesystem::is_regular_file(argument, ec)) continue;
    std::string binding = OwnTrailer() ? "" : "; txbind " + program + " " + argument + " myhelp binds it into a copy to run as ./myhelp";
    return argument + ": a file given is not read: this viewer shows only the help bound into it (txview " + argument +
           " shows a help file" + binding + ")";
  }
  return "";
}

void WriteAboutOnHelp(const host::CommandLine& line, const std::function<std::string()>& about) {
  if (line.options.help) std::fputs((about() + "\n").c_str(), stdout);
}

std::string BoundHotKeyName() {
  std::optional<helpfile::BindTrailer> trailer = OwnTrailer();
  if (!trailer) return "";
  std::string name(trailer->hotKeyName.begin(), trailer->hotKeyName.end());
  // For a name of blanks alone the search gives npos, and npos + 1 wraps to 0, so all is erased;
  // "AB  " gives 1 + 1 and keeps two characters.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

bool LostItsHelpData() {
  // The name field is compared first, so a program with the delivered one answers without opening
  // its file.
  return kinds::ThisProgramNameField() != helpfile::kDeliveredNameField && !OwnTrailer();
}

std::string ErrorAdvice(int16_t erFlag) {
  switch (erFlag) {
    case 0: return "";
    case -1:
      return LostItsHelpData() ? "the help data bound to this program was removed (strip takes it): bind it again with txbind"
                               : "no help data bound: bind a help file into a copy with txbind (txbind --help)";
    case -2: return "the help file has no screen 1: check its source and compile it again with txhc";
    case 53: return "the program file was not found: under DOS 2 run it from its own folder, by its own name";
    case 75: return "no access to the program file: it must be readable by you";
    case 76: return "the program file's folder was not found: run it by a path that exists";
    case 77: return "the program file's drive is not there: run it from a mounted folder";
    default: return "the viewer ended with error " + std::to_string(erFlag) + " (see the error codes in the help)";
  }
}

}  // namespace apps
