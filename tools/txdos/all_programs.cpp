// Every program the DOS prompt can run, by kind. Each program folder adds
// its line here; the maker is given the name field of the file found.
#include <memory>

#include "capture/txsave.hpp"
#include "docs/txdocs.hpp"
#include "exe/viewer_builds.hpp"
#include "tools/txdos/program_registry.hpp"
#include "tsr/resident_viewer.hpp"

namespace tx {

void RegisterPrograms(ProgramRegistry& registry) {
  registry.add("TXDOCS", [](const std::string&) { return std::make_shared<txdocs::TxDocs>(); });
  registry.add("TXEXE", [](const std::string& nameField) { return exe::MakeTxExe(nameField); });
  registry.add("TXEXEM", [](const std::string& nameField) { return exe::MakeTxExeM(nameField); });
  registry.add("TXTSR", [](const std::string& nameField) { return std::make_shared<tsr::ResidentViewer>(tsr::kTxTsr, nameField); });
  registry.add("TXTSRM", [](const std::string& nameField) { return std::make_shared<tsr::ResidentViewer>(tsr::kTxTsrM, nameField); });
  registry.add("TXSAVE", [](const std::string&) { return std::make_shared<capture::TxSave>(); });
}

}  // namespace tx
