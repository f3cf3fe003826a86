/*
 * Runs the txmanual command line: checks that the program is the TXDOCS viewer, parses and encodes
 * the manual, and writes program and manual as one file. Every step reports its problem as a
 * string, empty on success, and the first problem ends the run with status 1. All checks and
 * conversions happen in memory before the single write at the end.
 */
#include "tools/txmanual/txmanual_command.hpp"

#include <filesystem>
#include <sys/stat.h>

#include "helpfile/program_identity.hpp"
#include "programs/kinds/kinds.hpp"
#include "tools/messages/safe_messages.hpp"
#include "tools/output_file/output_file.hpp"
#include "tools/txhc/host_files.hpp"
#include "tools/txmanual/manual_image.hpp"
#include "tools/txmanual/manual_source.hpp"

namespace txmanual {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: txmanual PROGRAM SOURCE OUTPUT\n"
    "       txmanual --help | --version\n"
    "Writes OUTPUT: the TXDOCS program PROGRAM with the manual written in the\n"
    "plain-text file SOURCE appended (%title, %document and %page lines, form\n"
    "feeds between pages, at most 60 lines a page and 80 characters a line).\n";

// Why the program is not the manual viewer as delivered; "" when it is.
std::string CheckProgram(std::span<const uint8_t> program) {
  // The order of the tests matters: a missing or repeated identity is dealt with first, so that
  // the kind is asked for only after those cases. An unknown kind is quoted from its field, a
  // known one is given by name.
  helpfile::ProgramIdentity identity;
  int found = helpfile::FindProgramIdentity(program, identity);
  std::string why;
  if (found == helpfile::kNoIdentity) why = "it carries no program identity";
  else if (found == helpfile::kIdentityRepeated) why = "it carries the program identity more than once";
  else if (kinds::KindOf(identity) == kinds::ProgramKind::kUnknown) why = "its kind is \"" + identity.kindField + "\"";
  else if (kinds::KindOf(identity) != kinds::ProgramKind::kTxDocs) why = "it is " + std::string(kinds::KindName(kinds::KindOf(identity)));
  return why.empty() ? "" : "not the manual viewer TXDOCS (" + why + ")";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "txmanual (Tarvix) " TX_VERSION "\n";
    return 0;
  }
  if (args.size() != 3) {
    err << kUsage;
    return 2;
  }
  const fs::path program = args[0], source = args[1], output = args[2];
  // Returns the failure status so that each check can report and leave in one statement.
  auto fail = [&err](const std::string& message) {
    err << "txmanual: " << message << "\n";
    return 1;
  };
  std::vector<uint8_t> image, text;
  std::string problem = txhc::ReadHostFile(program, image);
  if (!problem.empty()) return fail(problem);
  // Checked before the source is read, so a wrong program is reported even when the source has
  // problems too.
  problem = CheckProgram(image);
  if (!problem.empty()) return fail(program.string() + ": " + problem);
  problem = txhc::ReadHostFile(source, text);
  if (!problem.empty()) return fail(problem);
  // Both inputs are compared with the output, since either could be given as OUTPUT by mistake and
  // be lost.
  for (const fs::path& input : {program, source}) {
    if (txhc::SameFile(output, input)) return fail(output.string() + ": the output would replace an input; nothing written");
  }

  ManualSource manual;
  problem = ParseManualSource(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), manual);
  std::vector<StoredPage> pages;
  if (problem.empty()) problem = EncodePages(manual, pages);
  if (!problem.empty()) return fail(source.string() + ": " + problem);

  // This has to run while image is still the bare program, because its size is the base of all
  // stored positions.
  std::vector<uint8_t> data = ManualData(image.size(), CentredTitle(manual.title), manual.document, pages);
  image.insert(image.end(), data.begin(), data.end());
  // The word struct is needed here, as stat is also the name of the function.
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0) return fail(program.string() + ": cannot read its permissions");
  // The mask drops the file type and keeps the mode bits: 0100755 becomes 0755, so the output is
  // executable like the program.
  problem = txoutput::WriteOutputFile(output, image, info.st_mode & 07777);
  if (!problem.empty()) return fail(problem);
  return 0;
}

}  // namespace

// The wrapper has to live until Run returns, because Run writes all its errors to the wrapper's
// stream.
int RunTxmanual(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  txtools::SafeMessages messages(err);
  return Run(args, out, messages.stream());
}

}  // namespace txmanual
