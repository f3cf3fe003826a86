// Every program the DOS prompt can run, by kind. Each program folder adds
// its line here; the maker is given the name field of the file found.
#include <memory>

#include "capture/txsave.hpp"
#include "docs/txdocs.hpp"
#include "tools/txdos/program_registry.hpp"

namespace tx {

void RegisterPrograms(ProgramRegistry& registry) {
  registry.add("TXDOCS", [](const std::string&) { return std::make_shared<txdocs::TxDocs>(); });
  registry.add("TXSAVE", [](const std::string&) { return std::make_shared<capture::TxSave>(); });
}

}  // namespace tx
