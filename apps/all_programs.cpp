/*
 * Ties each program kind to a maker function and hands the filled registry to a new DOS prompt.
 * Only makers are stored here, so no program object exists until one of them is called. The screen
 * host pointer passes from the factory's caller through the registration into the makers that need
 * it.
 */
#include "apps/all_programs.hpp"

#include "host/foreground/linux_program.hpp"
#include "programs/capture/txsave.hpp"
#include "programs/exe/viewer_builds.hpp"
#include "programs/kinds/kinds.hpp"
#include "programs/manual/txdocs.hpp"
#include "programs/prompt/dos_prompt.hpp"
#include "programs/tsr/resident_viewer.hpp"

namespace apps {

// One line a program; the maker is given the name field of the file found.
void RegisterPrograms(prompt::ProgramRegistry& registry, host::ChildScreenHost* screenHost) {
  registry.add(kinds::ProgramKind::kTxDocs, [](const std::string&) { return std::make_shared<manual::TxDocs>(); });
  registry.add(kinds::ProgramKind::kTxExe, [](const std::string& nameField) { return exe::MakeTxExe(nameField); });
  registry.add(kinds::ProgramKind::kTxExeM, [](const std::string& nameField) { return exe::MakeTxExeM(nameField); });
  registry.add(kinds::ProgramKind::kTxTsr, [](const std::string& nameField) { return std::make_shared<tsr::ResidentViewer>(tsr::kTxTsr, nameField); });
  registry.add(kinds::ProgramKind::kTxTsrM, [](const std::string& nameField) { return std::make_shared<tsr::ResidentViewer>(tsr::kTxTsrM, nameField); });
  // The pointer is captured by value and tested when the maker runs: with a screen host the
  // terminal's hot key words are used, with null the plain ones.
  registry.add(kinds::ProgramKind::kTxSave, [screenHost](const std::string&) {
    return std::make_shared<capture::TxSave>(screenHost ? capture::kTerminalHotKeyWords : capture::kHotKeyWords);
  });
  // The lambda keeps the raw pointer without owning it, so the screen host must outlive the prompt
  // holding this registry.
  registry.setHostCommand([screenHost](const std::string& command) {
    return std::make_shared<foreground::LinuxProgram>(command, screenHost,
                                                      foreground::LinuxProgram::Start::ContinuingTheScreen);
  });
}

std::function<std::shared_ptr<pc::Program>(host::ChildScreenHost* screenHost)> DosPromptFactory() {
  return [](host::ChildScreenHost* screenHost) {
    // A fresh registry for each call, since it is moved into the prompt below and is bound to this
    // call's screen host.
    prompt::ProgramRegistry registry;
    RegisterPrograms(registry, screenHost);
    return std::make_shared<prompt::DosPrompt>(std::move(registry));
  };
}

}  // namespace apps
