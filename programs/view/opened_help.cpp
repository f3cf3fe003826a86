/*
 * Opens a help file in stages, each run only when the one before left no problem: the open with
 * its checks, the catalogue, then the screen asked for. A failure becomes words in the OpenedHelp
 * returned; trouble with the file and a screen not found are kept apart, so that the catalogue can
 * still be used after the second. The handle goes back to the caller in either case, and CloseHelp
 * is to follow.
 */
#include "programs/view/opened_help.hpp"

#include <array>

#include "helpfile/name_lookup.hpp"
#include "helpfile/open_help_file.hpp"
#include "pc/core/control_characters.hpp"
#include "programs/view/request.hpp"

namespace view {

namespace {

struct ErrorWords {
  int16_t number;
  const char* words;
};

constexpr std::array<ErrorWords, 16> kErrorWords{{
    {52, "invalid handle"},     {53, "file not found"},      {58, "bad file name"},
    {64, "bad file name"},      {70, "disk write-protected"}, {71, "drive not ready"},
    {74, "device error"},       {75, "access denied"},        {76, "path not found"},
    {77, "invalid drive"},      {78, "too many open files"},  {80, "file shorter than it says"},
    {83, "empty read"},         {86, "lock violation"},       {87, "sharing violation"},
    {127, "DOS error"},
}};

// A word of the command line, its control characters spelled out.
std::string Quoted(std::string_view text) { return "\"" + pc::controlsSpelledOut(text) + "\""; }

// The screen named or numbered; sets screenProblem when there is none.
void FindScreen(helpfile::DosFiles& files, int16_t handle, OpenedHelp& opened, std::string_view screen) {
  const int count = opened.catalog.screenCount();
  // Nothing asked for leaves opened.screen at its initial 1.
  if (screen.empty()) return;
  // All digits mean a number, and the names are not looked at: in a file of 20 screens, 0 and 21
  // are both refused.
  std::optional<int> numbered = ScreenNumber(screen);
  int number = numbered.value_or(0);
  if (!numbered) {
    number = helpfile::FindScreenNamed(files, handle, opened.header, screen);
    if (number == 0) opened.screenProblem = "no screen is named " + Quoted(screen);
  } else if (number < 1 || number > count) {
    opened.screenProblem = "no screen " + std::string(screen) + " (the file has screens 1 to " +
                           std::to_string(count) + ")";
  }
  if (opened.screenProblem.empty()) opened.screen = number;
}

std::string ReadWords(int16_t error) {
  return "cannot be read: " + FileErrorWords(error) + " (error " + std::to_string(error) + ")";
}

}  // namespace

std::string FileErrorWords(int16_t number) {
  for (const ErrorWords& e : kErrorWords)
    if (e.number == number) return e.words;
  // A number the table misses still gets words; the messages built in this file add the number
  // itself.
  return "file error";
}

OpenedHelp OpenHelp(helpfile::DosFiles& files, std::string_view file, std::string_view screen) {
  OpenedHelp opened;
  int16_t handle = -1;
  int16_t erFlag = 0;
  int16_t screenOrFileType = 1;  // screen 1 must exist: a file without screens is refused
  std::array<uint8_t, helpfile::FileHeader::kSize> header{};
  helpfile::TxOpenHelpFile(files, file, handle, erFlag, screenOrFileType, header);
  opened.header = helpfile::FileHeader::decode(header);
  // A positive flag is a file error number; the negative ones tested below are verdicts on a file
  // that could be read.
  if (erFlag > 0) {
    opened.problem = "cannot be opened: " + FileErrorWords(erFlag) + " (error " + std::to_string(erFlag) + ")";
  } else if (erFlag == helpfile::kNotAHelpFile) {
    opened.problem = "is not a help file (error -1)";
  } else if (erFlag == helpfile::kInvalidScreen) {
    opened.problem = "holds no screens (error -2)";
  }
  if (opened.problem.empty()) {
    int16_t error = 0;
    opened.catalog = HelpCatalog::Read(files, handle, opened.header, error);
    if (error != 0) opened.problem = ReadWords(error);
  }
  if (opened.problem.empty()) FindScreen(files, handle, opened, screen);
  // Stored after a failure too, so that CloseHelp can close a file that was opened and then
  // refused.
  opened.handle = handle;
  return opened;
}

void CloseHelp(helpfile::DosFiles& files, OpenedHelp& opened) {
  int16_t ignored = 0;
  if (opened.handle != -1) files.close(opened.handle, ignored);
  // With -1 in place a second call closes nothing.
  opened.handle = -1;
}

std::string ReadProblem(const HelpCatalog& catalog) {
  return catalog.readError() == 0 ? "" : ReadWords(catalog.readError());
}

}  // namespace view
