/*
 * Turns what follows --html or --text into one export request and runs it. The arguments are
 * sorted first, then the input is loaded and, if it is source, compiled in memory, then the
 * optional background is read; a request that met no failure on the way goes to the exporter. Each
 * step reports its own problem and hands back a non-zero status, which is returned as it is: 2 for
 * bad arguments, 1 for a failure after that.
 */
#include "tools/txhc/site_command.hpp"

#include "helpfile/help_data_writer.hpp"
#include "helpfile/help_data_reading.hpp"
#include "helpfile/source/help_source_parser.hpp"
#include "tools/txhc/host_files.hpp"
#include "tools/web_export/background_image.hpp"
#include "tools/web_export/site_export.hpp"

namespace txhc {

namespace {

// Returns the status along with printing, so a caller can report and leave in one statement.
int Failed(std::ostream& err, const std::string& problem) {
  err << "txhc: " << problem << "\n";
  return 1;
}

// The help file the viewer would open for INPUT and the screens' names: a
// help file or bound program as it is, a help source compiled.
int ReadInput(const std::string& input, webexport::ExportRequest& request, std::ostream& err) {
  std::vector<uint8_t> bytes;
  if (std::string problem = ReadHostFile(input, bytes); !problem.empty()) return Failed(err, problem);
  helpfile::HelpSource help;
  // The bytes decide what the input is, not its file name; whatever holds no help data is tried as
  // source.
  if (auto headerPos = helpfile::LocateHelpData(bytes)) {
    if (std::string problem = helpfile::ReadHelpSource(bytes, *headerPos, help); !problem.empty()) {
      return Failed(err, input + ": " + problem);
    }
    // Moved only after ReadHelpSource has read the bytes. A bound program goes on whole, not cut
    // down to its help data.
    request.helpFile = std::move(bytes);
  } else {
    helpsource::ParsedSource parsed = helpsource::ParseHelpSource(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    for (const helpsource::SourceError& e : parsed.errors) {
      err << input << (e.line != 0 ? ":" + std::to_string(e.line) : "") << ": " << e.message << "\n";
    }
    if (!parsed.errors.empty()) return Failed(err, input + ": neither a help file nor a help source; nothing written");
    help = std::move(parsed.help);
    request.helpFile = helpfile::WriteHelpData(help, 0);
  }
  // Both branches have filled `help` by now. The order matters: the exporter takes the name at
  // index 0 for screen 1.
  for (const helpfile::ScreenSource& screen : help.screens) request.screenNames.push_back(screen.name);
  return 0;
}

int ReadBackgroundFile(const std::string& name, webexport::ExportRequest& request, std::ostream& err) {
  std::vector<uint8_t> bytes;
  if (std::string problem = ReadHostFile(name, bytes); !problem.empty()) return Failed(err, problem);
  webexport::ScreenCells cells{};
  if (std::string problem = webexport::ReadBackground(bytes, cells); !problem.empty()) {
    return Failed(err, name + ": " + problem);
  }
  // Set only after a good read; a request without a background gets the painter's shaded one.
  request.background = cells;
  return 0;
}

}  // namespace

int ExportScreens(bool html, const std::vector<std::string>& args, std::ostream& err) {
  const char* option = html ? "--html" : "--text";
  std::vector<std::string> names;
  std::string background;
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--background") {
      if (k + 1 == args.size()) {
        err << "txhc: --background needs NAME.BLD\n";
        return 2;
      }
      // Steps over the value so that it is not also taken for DIR or INPUT: `site --background
      // A.BLD in.hlp` leaves the names `site` and `in.hlp`.
      background = args[++k];
    } else if (args[k].starts_with("--background=")) {
      background = args[k].substr(std::string_view("--background=").size());
    } else if (args[k].starts_with("--") && args[k] != "--") {
      err << "txhc: " << option << ": unknown option " << args[k] << "; it takes --background NAME.BLD\n";
      return 2;
    } else {
      names.push_back(args[k]);
    }
  }
  if (names.size() != 2) {
    err << "txhc: " << option << " needs DIR and INPUT: txhc " << option << " DIR INPUT\n";
    return 2;
  }
  webexport::ExportRequest request;
  request.form = html ? webexport::SiteForm::Html : webexport::SiteForm::Text;
  request.folder = names[0];
  if (int status = ReadInput(names[1], request, err)) return status;
  // `--background=` with nothing behind it counts as no background.
  if (!background.empty()) {
    if (int status = ReadBackgroundFile(background, request, err)) return status;
  }
  std::vector<std::string> warnings;
  std::string problem = webexport::ExportSite(request, warnings);
  // Warnings are printed even when the export failed, and before its problem.
  for (const std::string& w : warnings) err << "txhc: warning: " << w << "\n";
  return problem.empty() ? 0 : Failed(err, problem);
}

}  // namespace txhc
