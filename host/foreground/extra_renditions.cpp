#include "host/foreground/extra_renditions.hpp"

#include "host/foreground/hidden_lines.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace foreground {

namespace {

constexpr char kEscape = '\033';
constexpr size_t kSlice = 4096;  // as the model takes its bytes
// A sequence longer than this is no SGR a program writes: it passes unread.
constexpr size_t kLongestSequence = 256;

bool SameColour(const VTermColor& a, const VTermColor& b) {
  if (a.type != b.type) return false;
  if (VTERM_COLOR_IS_INDEXED(&a)) return a.indexed.idx == b.indexed.idx;
  return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

int Number(const std::string& parameter) {
  if (parameter.empty()) return 0;
  int n = 0;
  for (char c : parameter) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    if (n > 100000) return -1;
  }
  return n;
}

// How many parameters after a colour's 38, 48 or 58 (given with
// semicolons) belong to it: 5;N or 2;R;G;B, as many of them as there are.
size_t ColourLength(const std::vector<std::string>& parameters, size_t at) {
  if (at + 1 >= parameters.size()) return 0;
  int kind = Number(parameters[at + 1]);
  size_t wanted = kind == 5 ? 2 : kind == 2 ? 4 : 0;
  return std::min(wanted, parameters.size() - at - 1);
}

// What an SGR sequence's parameters hold, read without making anything:
// whether any sets an extra rendition (2, 8, 53, 58), and whether the
// underline's colour is among them. A colour's own numbers (the 2 of
// 38;2;R;G;B) are no renditions.
struct Mentions {
  bool extra = false;
  bool underlineColour = false;
};

Mentions Scan(const std::string& parameters) {
  Mentions m;
  int colourLeft = 0;  // numbers of a colour still to pass over; -1: its kind comes next
  for (size_t i = 0; i <= parameters.size();) {
    size_t end = std::min(parameters.find(';', i), parameters.size());
    size_t colon = std::min(parameters.find(':', i), end);
    int n = 0;
    for (size_t k = i; k < colon && n < 100000; ++k) n = n * 10 + (parameters[k] - '0');
    if (colourLeft == -1) {
      colourLeft = n == 5 ? 1 : n == 2 ? 3 : 0;
    } else if (colourLeft > 0) {
      --colourLeft;
    } else {
      if (n == 2 || n == 8 || n == 53 || n == 58) m.extra = true;
      if (n == 58) m.underlineColour = true;
      if (colon == end && (n == 38 || n == 48 || n == 58)) colourLeft = -1;
    }
    i = end + 1;
  }
  return m;
}

}  // namespace

bool ExtraRendition::operator==(const ExtraRendition& other) const {
  return dim == other.dim && concealed == other.concealed && overline == other.overline &&
         underlineColoured == other.underlineColoured &&
         (!underlineColoured || SameColour(underlineColour, other.underlineColour));
}

std::string ExtraRendition::parameters() const {
  std::string p;
  if (dim) p += ";2";
  if (concealed) p += ";8";
  if (overline) p += ";53";
  if (underlineColoured) {
    if (VTERM_COLOR_IS_INDEXED(&underlineColour))
      p += ";58;5;" + std::to_string(underlineColour.indexed.idx);
    else
      p += ";58;2;" + std::to_string(underlineColour.rgb.red) + ";" + std::to_string(underlineColour.rgb.green) + ";" +
           std::to_string(underlineColour.rgb.blue);
  }
  return p;
}

std::string ExtraParameters(const std::string& parameters) {
  std::vector<std::string> given = Split(parameters, ';');
  std::vector<std::string> kept;
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& p = given[i];
    std::string head = p.substr(0, p.find(':'));
    int n = Number(head);
    bool colon = head.size() != p.size();
    switch (n) {
      case 0: kept.push_back("0"); break;
      case 2: kept.push_back("1"); break;
      case 22: kept.push_back("22"); break;
      case 8: kept.push_back("3"); break;
      case 28: kept.push_back("23"); break;
      case 53: kept.push_back("9"); break;
      case 55: kept.push_back("29"); break;
      case 59: kept.push_back("39"); break;
      case 58:
        if (colon) {
          kept.push_back("38" + p.substr(2));
        } else {
          size_t length = ColourLength(given, i);
          std::string colour = "38";
          for (size_t k = 1; k <= length; ++k) colour += ";" + given[i + k];
          kept.push_back(colour);
          i += length;
        }
        break;
      case 38:
      case 48:
        if (!colon) i += ColourLength(given, i);
        break;
      default: break;  // a rendition the model keeps, or one nobody does
    }
  }
  std::string out;
  for (const std::string& k : kept) out += (out.empty() ? "" : ";") + k;
  return out;
}

std::string ModelParameters(const std::string& parameters) {
  if (parameters.empty()) return parameters;
  std::vector<std::string> given = Split(parameters, ';');
  std::string out;
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& p = given[i];
    std::string head = p.substr(0, p.find(':'));
    int n = Number(head);
    if (n == 58) {
      if (head.size() == p.size()) i += ColourLength(given, i);
      continue;
    }
    if ((n == 38 || n == 48) && head.size() == p.size()) {
      size_t length = ColourLength(given, i);
      for (size_t k = 0; k <= length; ++k) out += (out.empty() ? "" : ";") + given[i + k];
      i += length;
      continue;
    }
    out += (out.empty() ? "" : ";") + p;
  }
  return out;
}

// The extra screen's own SGR parameters, as ExtraParameters gives them.
void ExtraRenditions::Pen::take(const std::string& parameters) {
  std::vector<std::string> given = Split(parameters, ';');
  for (size_t i = 0; i < given.size(); ++i) {
    int n = Number(given[i].substr(0, given[i].find(':')));
    if (n == 0) *this = Pen{};
    if (n == 1 || n == 22) dim = n == 1;
    if (n == 3 || n == 23) concealed = n == 3;
    if (n == 9 || n == 29) overline = n == 9;
    if (n == 38 || n == 39) coloured = n == 38;
    if (n == 38 && given[i].find(':') == std::string::npos) i += ColourLength(given, i);
  }
}

ExtraRenditions::ExtraRenditions(int columns, int rows) : rows_(rows) {
  vterm_ = vterm_new(rows, columns);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // The glyph the model writes first, so that a repeat finds the same one.
  static constexpr char kFirstGlyph[] = " \r\033[K";
  vterm_input_write(vterm_, kFirstGlyph, sizeof kFirstGlyph - 1);
}

ExtraRenditions::~ExtraRenditions() { vterm_free(vterm_); }

// Text runs go whole to both; of the extra screen's bytes the plain lines
// it could not show are left out, as for the model, and the rest written
// in slices, as the model's are.
std::string ExtraRenditions::feed(const char* bytes, size_t size) {
  out_.clear();
  model_.clear();
  for (size_t i = 0; i < size;) {
    if (state_ == State::Text && bytes[i] != kEscape) {
      const void* escape = std::memchr(bytes + i, kEscape, size - i);
      size_t end = escape ? static_cast<size_t>(static_cast<const char*>(escape) - bytes) : size;
      both(std::string_view(bytes + i, end - i));
      i = end;
      continue;
    }
    take(bytes[i++]);
  }
  auto [begin, end] = HiddenLines(out_.data(), out_.size(), 2 * rows_);
  write(out_.data(), begin);
  write(out_.data() + end, out_.size() - end);
  return model_;
}

void ExtraRenditions::write(const char* bytes, size_t size) {
  while (size > 0) {
    size_t slice = std::min(size, kSlice);
    vterm_input_write(vterm_, bytes, slice);
    bytes += slice;
    size -= slice;
  }
}

void ExtraRenditions::take(char c) {
  switch (state_) {
    case State::Text:
      if (c == kEscape)
        state_ = State::Escape;
      else
        both(c);
      return;
    case State::Escape:
      if (c == '[') {
        state_ = State::Csi;
        sequence_.clear();
        return;
      }
      both(kEscape);
      if (c == kEscape) return;  // a new escape begins
      both(c);
      state_ = State::Text;
      return;
    case State::Csi: {
      unsigned char u = static_cast<unsigned char>(c);
      if (u >= 0x40 && u <= 0x7E) return endSequence(c);
      if (u < 0x20) {  // a control within the sequence acts at once, as a terminal does
        both(c);
        return;
      }
      sequence_ += c;
      if (sequence_.size() > kLongestSequence) {
        both("\033[" + sequence_);
        state_ = State::Text;
      }
      return;
    }
  }
}

void ExtraRenditions::endSequence(char final) {
  state_ = State::Text;
  bool plainSgr = final == 'm' && sequence_.find_first_not_of("0123456789;:") == std::string::npos;
  if (!plainSgr) {
    both("\033[" + sequence_ + final);
    return;
  }
  Mentions mentions = Scan(sequence_);
  if (!mentions.extra && !pen_.any()) {  // the usual case: nothing for the extra screen
    model_ += "\033[" + sequence_ + "m";
    return;
  }
  std::string extra = ExtraParameters(sequence_);
  bool hadExtras = pen_.any();
  pen_.take(extra);
  // A pen without extras set to one without them changes no cell there: left
  // out, so that lines of colours alone are plain lines to the extra screen.
  if (!extra.empty() && (hadExtras || pen_.any())) out_ += "\033[" + extra + "m";
  std::string model = mentions.underlineColour ? ModelParameters(sequence_) : sequence_;
  if (!model.empty() || sequence_.empty()) model_ += "\033[" + model + "m";
}

namespace {

ExtraRendition FromCell(const VTermScreenCell& cell) {
  ExtraRendition e;
  e.dim = cell.attrs.bold;
  e.concealed = cell.attrs.italic;
  e.overline = cell.attrs.strike;
  e.underlineColoured = !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  if (e.underlineColoured) e.underlineColour = cell.fg;
  return e;
}

}  // namespace

ExtraRendition ExtraRenditions::at(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return FromCell(cell);
}

ExtraRendition ExtraRenditions::pen() const {
  const VTermState* state = vterm_obtain_state(vterm_);
  VTermScreenCell pen{};
  VTermValue v;
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &v);
  pen.attrs.bold = v.boolean ? 1u : 0u;
  vterm_state_get_penattr(state, VTERM_ATTR_ITALIC, &v);
  pen.attrs.italic = v.boolean ? 1u : 0u;
  vterm_state_get_penattr(state, VTERM_ATTR_STRIKE, &v);
  pen.attrs.strike = v.boolean ? 1u : 0u;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
  pen.fg = v.color;
  return FromCell(pen);
}

// The cursor and the one DECSC saved are kept on the screen, as the model
// keeps its own (libvterm 0.1.4 can leave them beyond it when the screen
// shrinks, and a glyph written there faults), and the pen as it was.
void ExtraRenditions::resize(int columns, int rows) {
  ExtraRendition kept = pen();
  VTermState* state = vterm_obtain_state(vterm_);
  VTermPos at{};
  vterm_state_get_cursorpos(state, &at);
  vterm_set_size(vterm_, rows, columns);
  auto onScreen = [columns, rows](VTermPos p) {
    return "\033[" + std::to_string(std::clamp(p.row, 0, rows - 1) + 1) + ";" +
           std::to_string(std::clamp(p.col, 0, columns - 1) + 1) + "H";
  };
  std::string put = "\033[r\0338";
  vterm_input_write(vterm_, put.data(), put.size());
  VTermPos saved{};
  vterm_state_get_cursorpos(state, &saved);
  // The pen in this screen's own terms: dim as bold, concealed as italic,
  // overline as strike, the underline colour as the foreground.
  std::string pen = "\033[0";
  if (kept.dim) pen += ";1";
  if (kept.concealed) pen += ";3";
  if (kept.overline) pen += ";9";
  if (kept.underlineColoured && VTERM_COLOR_IS_INDEXED(&kept.underlineColour)) {
    pen += ";38;5;" + std::to_string(kept.underlineColour.indexed.idx);
  } else if (kept.underlineColoured && VTERM_COLOR_IS_RGB(&kept.underlineColour)) {
    const auto& c = kept.underlineColour.rgb;
    pen += ";38;2;" + std::to_string(c.red) + ";" + std::to_string(c.green) + ";" + std::to_string(c.blue);
  }
  put = onScreen(saved) + "\0337" + onScreen(at) + pen + "m";
  vterm_input_write(vterm_, put.data(), put.size());
}

}  // namespace foreground
