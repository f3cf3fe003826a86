#include "host/foreground/terminal_model.hpp"

#include "host/foreground/hidden_lines.hpp"

#include <algorithm>
#include <utility>

#include "host/foreground/child_repaint.hpp"

namespace foreground {

namespace {

constexpr char kFirstGlyph[] = " \r\033[K";

}  // namespace

TerminalModel::TerminalModel(int columns, int rows, Sender sender)
    : columns_(columns),
      rows_(rows),
      sender_(std::move(sender)),
      extras_(columns, rows),
      changedRows_(static_cast<size_t>(rows), true) {
  vterm_ = vterm_new(rows, columns);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, onOutput, this);
  screen_ = vterm_obtain_screen(vterm_);
  callbacks_.damage = onDamage;
  callbacks_.moverect = onMoveRect;
  callbacks_.movecursor = onMoveCursor;
  callbacks_.settermprop = onTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCROLL);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // libvterm 0.1.4 repeats the last glyph for REP (CSI b) in a loop that
  // never ends while no glyph was written yet: a blank is written and erased,
  // so that there is always one.
  vterm_input_write(vterm_, kFirstGlyph, sizeof kFirstGlyph - 1);
  vterm_screen_flush_damage(screen_);
}

TerminalModel::~TerminalModel() { vterm_free(vterm_); }

std::pair<size_t, size_t> TerminalModel::hiddenLines(const char* bytes, size_t size) const {
  // On a screen of 25 rows, at least 50 lines after the gap are still fed.
  return HiddenLines(bytes, size, 2 * rows_);
}

void TerminalModel::feed(const char* child, size_t childSize) {
  std::string kept = input_.without(child, childSize);
  const char* bytes = kept.data();
  size_t size = kept.size();
  auto [begin, end] = hiddenLines(bytes, size);
  if (begin < end) {
    feedAll(bytes, begin);
    feedAll(bytes + end, size - end);
  } else {
    feedAll(bytes, size);
  }
  vterm_screen_flush_damage(screen_);
}

void TerminalModel::feedAll(const char* given, size_t givenSize) {
  std::string guarded = repeatGuard_.pass(given, givenSize);
  std::string taken = extras_.feed(guarded.data(), guarded.size());
  const char* bytes = taken.data();
  size_t size = taken.size();
  while (size > 0) {
    size_t slice = std::min(size, kSlice);
    vterm_input_write(vterm_, bytes, slice);
    bytes += slice;
    size -= slice;
  }
}

void TerminalModel::resize(int columns, int rows) {
  if (columns == columns_ && rows == rows_) return;
  columns_ = columns;
  rows_ = rows;
  changedRows_.assign(static_cast<size_t>(rows), true);  // before libvterm reports damage at the new size
  vterm_set_size(vterm_, rows, columns);
  putCursorsOnScreen();
  extras_.resize(columns, rows);
  vterm_screen_flush_damage(screen_);
}

// As a terminal resized does, the whole screen scrolls again, and both the
// cursor and the one saved by DECSC are kept on the screen: libvterm 0.1.4
// can leave either beyond it when the screen loses rows or columns (and a
// glyph written there faults). The saved cursor is restored to be moved
// and saved again; the pen and visibility it brings are then put back.
void TerminalModel::putCursorsOnScreen() {
  VTermScreenCell pen = this->pen();
  bool visible = cursorVisible_;
  VTermPos at = cursor();
  auto onScreen = [this](VTermPos p) {
    return "\033[" + std::to_string(std::clamp(p.row, 0, rows_ - 1) + 1) + ";" +
           std::to_string(std::clamp(p.col, 0, columns_ - 1) + 1) + "H";
  };
  std::string put = "\033[r\0338";  // the region is the whole screen: the rows below are absolute
  vterm_input_write(vterm_, put.data(), put.size());
  put = onScreen(cursor()) + "\0337" + onScreen(at) + PenSequence(pen) + (visible ? "\033[?25h" : "\033[?25l");
  vterm_input_write(vterm_, put.data(), put.size());
}

// Returns nothing: the encoded bytes reach the sender through onOutput, in the form the child's
// modes ask for.
void TerminalModel::key(VTermKey key, VTermModifier modifiers) { vterm_keyboard_key(vterm_, key, modifiers); }

void TerminalModel::paste(bool start) {
  if (start) vterm_keyboard_start_paste(vterm_);
  else vterm_keyboard_end_paste(vterm_);
}

void TerminalModel::character(uint32_t character, VTermModifier modifiers) {
  vterm_keyboard_unichar(vterm_, character, modifiers);
}

void TerminalModel::mouseMove(int row, int column, VTermModifier modifiers) {
  vterm_mouse_move(vterm_, row, column, modifiers);
}

void TerminalModel::mouseButton(int button, bool pressed, VTermModifier modifiers) {
  vterm_mouse_button(vterm_, button, pressed, modifiers);
}

// The pen in the shape of a cell, so it can be handled like one; its characters and width stay
// zero.
VTermScreenCell TerminalModel::pen() const {
  const VTermState* state = vterm_obtain_state(vterm_);
  VTermScreenCell pen{};
  VTermValue v;
  auto flag = [&](VTermAttr attr) {
    vterm_state_get_penattr(state, attr, &v);
    return v.boolean ? 1u : 0u;
  };
  pen.attrs.bold = flag(VTERM_ATTR_BOLD);
  pen.attrs.italic = flag(VTERM_ATTR_ITALIC);
  pen.attrs.blink = flag(VTERM_ATTR_BLINK);
  pen.attrs.reverse = flag(VTERM_ATTR_REVERSE);
  pen.attrs.strike = flag(VTERM_ATTR_STRIKE);
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &v);
  // Masked to the width of the bit field: 0 to 3 here, 0 to 15 for the font.
  pen.attrs.underline = static_cast<unsigned>(v.number) & 3u;
  vterm_state_get_penattr(state, VTERM_ATTR_FONT, &v);
  pen.attrs.font = static_cast<unsigned>(v.number) & 15u;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
  pen.fg = v.color;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
  pen.bg = v.color;
  return pen;
}

VTermScreenCell TerminalModel::cell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell;
}

VTermPos TerminalModel::cursor() const {
  VTermPos at;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &at);
  return at;
}

std::vector<bool> TerminalModel::takeChangedRows() {
  std::vector<bool> changed(static_cast<size_t>(rows_), false);
  // The swap leaves every flag clear, so a change is handed out once, to the first caller.
  changed.swap(changedRows_);
  return changed;
}

void TerminalModel::markRows(int startRow, int endRow) {
  // endRow is exclusive and both ends are clamped: 20 to 30 on 25 rows marks 20 to 24.
  for (int row = std::max(startRow, 0); row < std::min(endRow, rows_); ++row) changedRows_[static_cast<size_t>(row)] = true;
}

int TerminalModel::onDamage(VTermRect rect, void* user) {
  static_cast<TerminalModel*>(user)->markRows(rect.start_row, rect.end_row);
  return 1;
}

int TerminalModel::onMoveRect(VTermRect dest, VTermRect, void* user) {
  static_cast<TerminalModel*>(user)->markRows(dest.start_row, dest.end_row);
  return 0;  // libvterm then reports the moved cells as damage
}

int TerminalModel::onMoveCursor(VTermPos, VTermPos, int visible, void* user) {
  auto* model = static_cast<TerminalModel*>(user);
  // The position is not kept, since cursor() asks libvterm for it.
  model->cursorVisible_ = visible != 0;
  return 1;
}

int TerminalModel::onTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* model = static_cast<TerminalModel*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) model->cursorVisible_ = value->boolean != 0;
  if (prop == VTERM_PROP_MOUSE) model->mouseMode_ = value->number;
  // Also 1 for properties not used here: libvterm stores a new value only if the callback accepts
  // it.
  return 1;
}

void TerminalModel::onOutput(const char* bytes, size_t size, void* user) {
  auto* model = static_cast<TerminalModel*>(user);
  // With an empty sender the bytes are dropped.
  if (model->sender_) model->sender_(bytes, size);
}

}  // namespace foreground
