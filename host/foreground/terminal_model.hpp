#pragma once
// The child's terminal as libvterm models it: an xterm of the real
// terminal's size (the PC's text screen's where there is none) whose cells,
// cursor and modes follow the bytes the child writes. libvterm 0.1.4 needs some care, taken here: the alternate screen is
// switched on, the bytes are fed in slices (one large write overflowed its
// stack), what faults or hangs it is kept from it (control strings and long
// parameter lists: model_input.hpp; a repeat with no glyph before it:
// safe_sequences.hpp), and what it answers to the child's queries (device
// attributes, cursor position) goes back to the child, as a terminal's
// answers do.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vterm.h>

#include "host/foreground/extra_renditions.hpp"
#include "host/foreground/model_input.hpp"
#include "host/foreground/safe_sequences.hpp"

namespace foreground {

class TerminalModel {
 public:
  // Bytes the terminal sends to the child: keys and answers to queries.
  using Sender = std::function<void(const char* bytes, size_t size)>;

  TerminalModel(int columns, int rows, Sender sender);
  ~TerminalModel();
  TerminalModel(const TerminalModel&) = delete;
  TerminalModel& operator=(const TerminalModel&) = delete;

  // The child's output, in slices of kSlice bytes. libvterm moves its whole
  // screen for every line that scrolls, so of a long run of plain lines
  // (printable characters, each line ended by CR LF) only the last ones that
  // can still show are fed: 2 x rows lines of plain text leave no cell of
  // what came before them, whatever the screen and cursor were (with the
  // whole screen as the scrolling region, as after a reset).
  void feed(const char* bytes, size_t size);
  static constexpr size_t kSlice = 4096;
  // The part of the bytes that can be left out so: [begin, end), empty
  // when there is none.
  std::pair<size_t, size_t> hiddenLines(const char* bytes, size_t size) const;

  // A key as xterm sends it in the terminal's present modes (cursor keys in
  // application mode after the child asked for it, and so on).
  void key(VTermKey key, VTermModifier modifiers);
  void character(uint32_t character, VTermModifier modifiers);
  // The start or end of pasted text, marked where the child asked for it.
  void paste(bool start);
  // Bytes to the child as they stand.
  void send(std::string_view bytes) {
    if (sender_) sender_(bytes.data(), bytes.size());
  }

  // Mouse events as xterm reports them in the mode and encoding the child
  // asked for; nothing while it asked for none.
  void mouseMove(int row, int column, VTermModifier modifiers);
  void mouseButton(int button, bool pressed, VTermModifier modifiers);
  // VTERM_PROP_MOUSE_NONE, _CLICK, _DRAG or _MOVE: what the child asked for.
  int mouseMode() const { return mouseMode_; }

  // The screen takes a new size, as a terminal resized: cells beyond it are
  // gone, new ones blank, the cursor kept within it; every row counts as
  // changed.
  void resize(int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  VTermScreenCell cell(int row, int column) const;
  VTermPos cursor() const;
  bool cursorVisible() const { return cursorVisible_; }
  // The pen the child writes with now, as a cell's attributes and colours.
  VTermScreenCell pen() const;
  // The renditions libvterm does not keep, of a cell and of the pen.
  ExtraRendition extraAt(int row, int column) const { return extras_.at(row, column); }
  ExtraRendition extraPen() const { return extras_.pen(); }

  // Rows changed since the last call (true for each changed row); clears them.
  std::vector<bool> takeChangedRows();

 private:
  static int onDamage(VTermRect rect, void* user);
  static int onMoveRect(VTermRect dest, VTermRect src, void* user);
  static int onMoveCursor(VTermPos pos, VTermPos oldpos, int visible, void* user);
  static int onTermProp(VTermProp prop, VTermValue* value, void* user);
  static void onOutput(const char* bytes, size_t size, void* user);
  void markRows(int startRow, int endRow);
  void putCursorsOnScreen();
  void feedAll(const char* bytes, size_t size);

  int columns_;
  int rows_;
  Sender sender_;
  VTerm* vterm_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  ModelInput input_;
  SafeSequences repeatGuard_;  // what ModelInput lets through that libvterm still hangs or faults on
  ExtraRenditions extras_;
  bool cursorVisible_ = true;
  int mouseMode_ = VTERM_PROP_MOUSE_NONE;
  std::vector<bool> changedRows_;
};

}  // namespace foreground
