/*
 * Runs one whole viewing on a ViewerState local to the call, so the history starts empty each
 * time. Opening fills in its handle and header, ShowScreen and the loop work on it, and the screen
 * and cursor saved in it go back last.
 */
#include "viewer/view_routine.hpp"

#include <array>

#include "helpfile/open_help_file.hpp"
#include "viewer/viewer_core.hpp"

namespace viewer {

namespace {

void CloseHelpFile(const HelpFile& file) {
  int16_t ignored = 0;
  file.files->close(file.handle, ignored);
}

}  // namespace

int16_t ViewRoutine(RoutineHost& host, const CoreOptions& options, const RoutineArguments& arguments) {
  screen::Kit& kit = host.kit;
  ViewerState state;
  // The cursor as the caller left it, before anything touches the screen.
  screen::CursorState onEntry = kit.GetCursor();
  state.placement = {arguments.posFlag, static_cast<int16_t>(screen::cursorRow(onEntry)),
                     static_cast<int16_t>(screen::cursorColumn(onEntry))};
  state.overrides = arguments.overrides;

  helpfile::DosFiles files(host.machine, host.fileArea);
  state.file.files = &files;
  int16_t erFlag = 0;
  int16_t screenOrFileType = arguments.scrn;  // comes back holding the file type
  std::array<uint8_t, helpfile::FileHeader::kSize> header{};
  helpfile::TxOpenHelpFile(files, arguments.filNam, state.file.handle, erFlag, screenOrFileType, header);
  if (erFlag != 0) {
    // An error can leave the file open; a handle of -1 means there is nothing to close.
    if (state.file.handle != -1) CloseHelpFile(state.file);
    return erFlag;
  }
  state.file.header = helpfile::FileHeader::decode(header);

  // Read before ShowScreen, which hides the cursor; read later, the caller would get a hidden one
  // back.
  state.savedCursor = kit.GetCursor();
  state.savedScreen.resize(screen::rectCells(1, 1, kScreenRows, kScreenColumns));
  kit.SaveRect(1, 1, kScreenRows, kScreenColumns, state.savedScreen);

  ViewerCore core(kit, options);
  // Taken from the arguments, as screenOrFileType now holds the file type.
  state.currentScreen = arguments.scrn;
  core.ShowScreen(state, false);
  core.RunViewingLoop(state);

  CloseHelpFile(state.file);
  kit.RestoreRect(1, 1, kScreenRows, kScreenColumns, state.savedScreen);
  kit.SetCursor(state.savedCursor);
  return 0;
}

}  // namespace viewer
