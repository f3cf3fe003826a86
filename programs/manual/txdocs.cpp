/*
 * Runs the viewer from start to exit: it sets up the services, opens the manual in the program's
 * own file, shows the title and stays in the menu until Quit. The screen, the manual and the page
 * store are created once in main and passed by reference to the pager and the printing code. Every
 * outcome, Esc at the title included, goes through the same closing steps before the exit code is
 * chosen.
 */
#include "programs/manual/txdocs.hpp"

#include <span>

#include "programs/manual/dos_services.hpp"
#include "programs/manual/manual_file.hpp"
#include "programs/manual/page_store.hpp"
#include "programs/manual/pager.hpp"
#include "programs/manual/printing.hpp"
#include "programs/manual/screen_parts.hpp"
#include "programs/manual/title_and_menu.hpp"
#include "screen/kit.hpp"
#include "screen/program.hpp"

namespace manual {

namespace {

constexpr uint16_t kTransferSize = 4096;
constexpr int16_t kStandardOutput = 1;

// The DOS error number is added for failed opens and reads; the other two problems concern the
// file's contents. Ready gives an empty text.
std::string Problem(ManualStatus status, const Manual& manual) {
  const std::string& file = manual.fileName();
  switch (status) {
    case ManualStatus::CannotOpen:
      return "Cannot open the manual file " + file + " (error " + std::to_string(manual.error()) + ").";
    case ManualStatus::CannotRead:
      return "Cannot read the manual file " + file + " (error " + std::to_string(manual.error()) + ").";
    case ManualStatus::TooShort: return "The file " + file + " is too short to hold a manual.";
    case ManualStatus::NoManual: return "The file " + file + " carries no manual.";
    case ManualStatus::Ready: break;
  }
  return {};
}

void RunMenu(DocsScreen& screen, Manual& manual, PageStore& store, DosServices& dos) {
  // Both objects outlive the loop, so what they hold carries over from one menu choice to the
  // next.
  Pager pager(screen, manual, store);
  Printing printing(screen, manual, store, dos);
  for (;;) {
    switch (ChooseFromMenu(screen)) {
      case MenuChoice::View: pager.run(); break;
      case MenuChoice::Print: printing.run(); break;
      case MenuChoice::Quit: return;
    }
  }
}

}  // namespace

int TxDocs::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  screen::Kit kit(machine, process.dataSeg);
  DosServices dos(machine, {{0x0000, process.dataSeg}, kTransferSize, {0x0000, process.codeSeg}});
  DocsScreen screen(machine, kit);
  PageStore store;
  Manual manual(dos);

  // The handler goes in before the first access to the manual file and comes out after the file is
  // closed, so disk errors in between reach it.
  dos.installCriticalHandler();
  screen.drawBackground();
  ManualStatus status = manual.OpenManual(screen::GetProgramPath(machine, process.psp));
  // Esc at the title skips the menu but leaves the status Ready, so the program still returns 0.
  if (status == ManualStatus::Ready && ShowTitle(screen, manual)) RunMenu(screen, manual, store, dos);
  manual.close();
  dos.restoreCriticalHandler();
  // Clearing comes before the message is written; the other way round would wipe it out.
  screen.clear();
  if (status == ManualStatus::Ready) return 0;
  std::string line = Problem(status, manual) + "\r\n";
  dos.write(kStandardOutput, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
  return 1;
}

}  // namespace manual
