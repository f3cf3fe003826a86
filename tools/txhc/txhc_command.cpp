#include "tools/txhc/txhc_command.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "helpfile/help_data_writer.hpp"
#include "tools/messages/safe_messages.hpp"
#include "tools/output_file/output_file.hpp"
#include "helpfile/source/decompiler.hpp"
#include "helpfile/help_data_reading.hpp"
#include "helpfile/source/help_source_parser.hpp"
#include "tools/txhc/host_files.hpp"
#include "tools/txhc/site_command.hpp"

namespace txhc {

namespace {

constexpr const char* kUsage =
    "Usage: txhc SOURCE OUTPUT\n"
    "       txhc --decompile HELPFILE OUTPUT\n"
    "       txhc --html DIR INPUT [--background NAME.BLD]\n"
    "       txhc --text DIR INPUT [--background NAME.BLD]\n"
    "       txhc --help | --version\n"
    "\n"
    "Compiles a help source (see docs/help-source.md) into a help file, or, with\n"
    "--decompile, writes the source of a help file or of a viewer program with a\n"
    "help file bound into it. OUTPUT - is standard output. Every error of a source\n"
    "is reported as SOURCE:LINE: message, and then nothing is written.\n"
    "--html writes the screens of INPUT (a help file, a bound viewer program or a\n"
    "help source) into DIR as a web site, each as the viewer shows it, --text as\n"
    "UTF-8 text; --background puts a TXSAVE capture behind every window.\n";

// Status 2 marks a command line that was not understood, apart from the 1 of work that failed.
int Usage(std::ostream& err, const std::string& problem) {
  err << "txhc: " << problem << "\n" << kUsage;
  return 2;
}

// Writes the result to its file (or standard output), never over the input.
int Write(const std::string& input, const std::string& output, const std::vector<uint8_t>& bytes, std::ostream& out,
          std::ostream& err) {
  if (output == "-") {
    // A stream can fail without setting errno; clearing it first keeps the reason of some earlier
    // call out of the message.
    errno = 0;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they are pushed out, so the flush has to come before the
    // stream is tested.
    out.flush();
    if (out) return 0;
    err << "txhc: standard output: cannot write" << (errno != 0 ? std::string(": ") + std::strerror(errno) : "") << "\n";
    return 1;
  }
  // Tested before the output is touched, since both names may lead to the same file.
  if (SameFile(input, output)) {
    err << "txhc: " << output << ": the output would replace the input; nothing written\n";
    return 1;
  }
  std::string problem = txoutput::WriteOutputFile(output, bytes, std::nullopt);
  if (!problem.empty()) {
    err << "txhc: " << problem << "\n";
    return 1;
  }
  return 0;
}

// Every check comes before the one call that writes. Source errors come first, so they are
// reported even when the output would be refused as a terminal.
int Compile(const std::string& input, const std::string& output, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> bytes;
  std::string problem = ReadHostFile(input, bytes);
  if (!problem.empty()) {
    err << "txhc: " << problem << "\n";
    return 1;
  }
  // The view borrows `bytes` without a copy, so the vector must stay alive and unchanged while the
  // parser reads it.
  helpsource::ParsedSource parsed = helpsource::ParseHelpSource(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  for (const helpsource::SourceError& e : parsed.errors) {
    err << input << (e.line != 0 ? ":" + std::to_string(e.line) : "") << ": " << e.message << "\n";
  }
  if (!parsed.errors.empty()) {
    err << "txhc: " << parsed.errors.size() << (parsed.errors.size() == 1 ? " error" : " errors")
        << "; nothing written\n";
    return 1;
  }
  std::vector<uint8_t> help = helpfile::WriteHelpData(parsed.help, 0);
  // Only the finished bytes can show this, as it depends on what lands at a fixed distance from
  // their end.
  if (helpfile::BoundTrailerOf(help)) {
    err << "txhc: " << input << ": the help file would end like a bound viewer program (FBh FCh 52 bytes before "
        << "its end) and be misread; change a link text near the end of the source; nothing written\n";
    return 1;
  }
  // A help file is bytes for a file or a pipe; on a terminal they would be
  // garbage, or commands to it.
  if (output == "-" && isatty(STDOUT_FILENO)) {
    err << "txhc: a help file is not written to a terminal: give a file, or - into a pipe\n";
    return 1;
  }
  return Write(input, output, help, out, err);
}

int Decompile(const std::string& input, const std::string& output, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> bytes;
  std::string problem = ReadHostFile(input, bytes);
  if (!problem.empty()) {
    err << "txhc: " << problem << "\n";
    return 1;
  }
  auto headerPos = helpfile::LocateHelpData(bytes);
  if (!headerPos) {
    err << "txhc: " << input << ": not a help file, nor a viewer program with a help file bound into it\n";
    return 1;
  }
  helpfile::HelpSource help;
  problem = helpfile::ReadHelpSource(bytes, *headerPos, help);
  if (!problem.empty()) {
    err << "txhc: " << input << ": " << problem << "\n";
    return 1;
  }
  std::vector<std::string> warnings;
  std::string source = helpsource::DecompileHelpSource(help, warnings);
  // Warnings do not stop the work; the source is still written and the status can be 0.
  for (const std::string& w : warnings) err << "txhc: " << input << ": warning: " << w << "\n";
  return Write(input, output, std::vector<uint8_t>(source.begin(), source.end()), out, err);
}

// The order of the tests matters: the joined forms are spread and run again, the modes with their
// own arguments come next, and what is left must be SOURCE and OUTPUT. A spread list begins with
// the bare option, which has no `=`, so the second call does not spread again.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Help and version count only as the sole argument; `--help x` falls through to the option check
  // below and ends with status 2.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "txhc (Tarvix) " TX_VERSION "\n";
    return 0;
  }
  if (!args.empty() && args[0].starts_with("--decompile=")) {  // --decompile=HELPFILE OUTPUT
    std::vector<std::string> spread{"--decompile", args[0].substr(std::string_view("--decompile=").size())};
    spread.insert(spread.end(), args.begin() + 1, args.end());
    return Run(spread, out, err);
  }
  if (!args.empty() && args[0] == "--decompile") {
    if (args.size() != 3) return Usage(err, "--decompile needs HELPFILE and OUTPUT: txhc --decompile HELPFILE OUTPUT");
    return Decompile(args[1], args[2], out, err);
  }
  for (const char* joined : {"--html=", "--text="}) {  // --html=DIR INPUT
    if (!args.empty() && args[0].starts_with(joined)) {
      // Both prefixes are 7 characters long: the first 6 are the option, and the value starts
      // behind the `=`. `--html=site in.hlp` becomes `--html`, `site`, `in.hlp`. A prefix of
      // another length would need other numbers here.
      std::vector<std::string> spread{std::string(joined, 6), args[0].substr(7)};
      spread.insert(spread.end(), args.begin() + 1, args.end());
      return Run(spread, out, err);
    }
  }
  if (!args.empty() && (args[0] == "--html" || args[0] == "--text")) {
    return ExportScreens(args[0] == "--html", std::vector<std::string>(args.begin() + 1, args.end()), err);
  }
  for (const std::string& arg : args) {
    // A single dash passes, so that `-` can be OUTPUT, and a bare `--` is taken as a file name.
    if (arg.starts_with("--") && arg != "--") {
      return Usage(err, "unknown option " + arg + "; txhc knows --decompile, --html, --text, --help and --version");
    }
  }
  if (args.size() != 2) return Usage(err, "give SOURCE and OUTPUT");
  return Compile(args[0], args[1], out, err);
}

}  // namespace

int RunTxhc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Wraps the error stream for the whole run, while `out` is passed on as it is because it may
  // carry the bytes of a result.
  txtools::SafeMessages messages(err);
  return Run(args, out, messages.stream());
}

}  // namespace txhc
