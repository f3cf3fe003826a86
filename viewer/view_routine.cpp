/*
 * Runs one viewing from start to end: opens the help file, saves the caller's screen and cursor,
 * loops until a key leaves, then closes the file and puts both back. An open error returns before
 * anything is saved or drawn. Given a ReaderKeys, the loop starts from its selection and history,
 * marks its word once and writes the end state back; otherwise ViewerCore runs its own loop.
 * Either loop works on a ViewerState local to the call.
 */
#include "viewer/view_routine.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "helpfile/open_help_file.hpp"
#include "viewer/viewer_core.hpp"
#include "viewer/viewer_keys.hpp"

namespace viewer {

namespace {

void CloseHelpFile(const HelpFile& file) {
  int16_t ignored = 0;
  file.files->close(file.handle, ignored);
}

// Plain equality is enough because both sides are capitals: the poll folds a-z just as the stored
// letter is folded.
bool LinkBeginsWith(const ScreenView& view, screen::KeyCode key) {
  for (int k = 1; k <= view.slotCount; ++k)
    if (view.link(k).letter == key) return true;
  return false;
}

bool ReaderLeaves(const ReaderKeys& reader, const ScreenView& view, screen::KeyCode key) {
  if (std::find(reader.leaving.begin(), reader.leaving.end(), key) == reader.leaving.end()) return false;
  return !IsFirstLetterKey(key) || !LinkBeginsWith(view, key);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Where the word begins on each shown line, in any case.
std::vector<std::pair<int, int>> WordPlaces(const ScreenView& view, std::string_view word) {
  std::vector<std::pair<int, int>> places;  // line and character, from 1
  std::string wanted(word);
  std::transform(wanted.begin(), wanted.end(), wanted.begin(), Upper);
  for (int line = 1; line <= static_cast<int>(view.text.size()) && line <= view.lines; ++line) {
    // Character 1 stands at boxLeft + 2, so the last of `width` characters would fall on the
    // border: with boxLeft 5 and width 10, character 9 is at column 15, character 10 at 16, which
    // is boxRight. Width 0 is tested first because 0 - 1u would wrap and keep the whole line.
    std::string text = view.text[static_cast<size_t>(line - 1)].substr(0, view.width > 0 ? view.width - 1u : 0u);
    std::transform(text.begin(), text.end(), text.begin(), Upper);
    // Matches do not overlap: "AA" in "AAAA" gives characters 1 and 3.
    for (size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + wanted.size()))
      places.push_back({line, static_cast<int>(at) + 1});
  }
  return places;
}

// The word's cells in the text colour's foreground and background swapped.
void MarkWord(screen::Kit& kit, const CoreOptions& options, const ScreenView& view, std::string_view word) {
  // WordPlaces steps on by the word's length, so an empty word would loop there forever.
  if (word.empty()) return;
  // For example, 0x1F becomes 0xF1.
  const int attribute = (view.textColor & 0x0F) << 4 | (view.textColor >> 4 & 0x0F);
  if (options.mouse) kit.MouseHide();
  for (auto [line, character] : WordPlaces(view, word)) {
    int row = view.boxTop + line;
    int column = view.boxLeft + 1 + character;
    kit.PaintRect(row, column, row, column + static_cast<int>(word.size()) - 1, attribute);
  }
  if (options.mouse) kit.MouseShow();
}

// The viewing loop with the reader's keys: they leave as Esc does.
void RunReaderLoop(ViewerCore& core, screen::Kit& kit, ViewerState& state, ReaderKeys& reader) {
  state.history = reader.history;
  state.selected = reader.selected;
  // Must come before MarkWord, since drawing the window would paint over the marks.
  core.ShowScreen(state, true);
  MarkWord(kit, core.options(), state.view, reader.marked);
  for (;;) {
    screen::KeyCode key = core.ViewingPass(state);
    if (KeyDoes(key, KeyAction::Leave) || ReaderLeaves(reader, state.view, key)) {
      reader.leftBy = key;
      break;
    }
  }
  reader.lastScreen = state.currentScreen;
  reader.selected = state.selected;
  reader.history = state.history;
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
    // The open can fail with the file already open; a handle of -1 means there is nothing to
    // close.
    if (state.file.handle != -1) CloseHelpFile(state.file);
    return erFlag;
  }
  state.file.header = helpfile::FileHeader::decode(header);

  // Taken before ShowScreen, which hides the hardware cursor.
  state.savedCursor = kit.GetCursor();
  state.savedScreen.resize(screen::rectCells(1, 1, kScreenRows, kScreenColumns));
  kit.SaveRect(1, 1, kScreenRows, kScreenColumns, state.savedScreen);

  ViewerCore core(kit, options);
  state.currentScreen = arguments.scrn;
  if (arguments.reader != nullptr) {
    RunReaderLoop(core, kit, state, *arguments.reader);
  } else {
    core.ShowScreen(state, false);
    core.RunViewingLoop(state);
  }

  CloseHelpFile(state.file);
  kit.RestoreRect(1, 1, kScreenRows, kScreenColumns, state.savedScreen);
  kit.SetCursor(state.savedCursor);
  return 0;
}

}  // namespace viewer
