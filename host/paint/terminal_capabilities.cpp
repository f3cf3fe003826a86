#include "host/paint/terminal_capabilities.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <curses.h>
#include <term.h>

namespace host {

namespace {

// A string of the entry set up now, by its place in the entry (term.h's
// names): read straight from the entry, where looking it up by name would
// compare it with every capability name first. A cancelled capability reads
// as (char*)-1, as tigetstr gives it.
std::string stringOf(const char* value) {
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return withoutPadding(value);
}

// The length of the delay "$<5>", "$<2.5*/>" at the start of `text`; 0
// where it holds none.
size_t delayLength(std::string_view text) {
  if (!text.starts_with("$<")) return 0;
  size_t at = 2, digits = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at, ++digits;
  }
  while (at < text.size() && (text[at] == '*' || text[at] == '/')) ++at;
  return digits > 0 && at < text.size() && text[at] == '>' ? at + 1 : 0;
}

bool flagCapability(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

int numberCapability(const char* name) {
  int value = tigetnum(const_cast<char*>(name));
  return value < 0 ? 0 : value;
}

// Reads the entry of the terminal set up now (cur_term). The flags and
// numbers are asked by name: there are few, and a number such as pairs may
// exceed what the entry's old-style table holds. So are the renditions'
// strings, which their table names.
TerminalCapabilities readEntry() {
  TerminalCapabilities c;
  c.cursorAddress = stringOf(cursor_address);
  c.columnAddress = stringOf(column_address);
  c.rowAddress = stringOf(row_address);
  c.right = stringOf(parm_right_cursor);
  c.left = stringOf(parm_left_cursor);
  c.up = stringOf(parm_up_cursor);
  c.down = stringOf(parm_down_cursor);
  c.rightOne = stringOf(cursor_right);
  c.leftOne = stringOf(cursor_left);
  c.upOne = stringOf(cursor_up);
  c.carriageReturn = stringOf(carriage_return);
  c.clearScreen = stringOf(clear_screen);
  c.clearToEnd = stringOf(clr_eol);
  c.repeat = stringOf(repeat_char);
  c.scrollRegion = stringOf(change_scroll_region);
  c.scrollUpOne = stringOf(scroll_forward);
  c.scrollUpMany = stringOf(parm_index);
  c.scrollDownOne = stringOf(scroll_reverse);
  c.scrollDownMany = stringOf(parm_rindex);
  c.insertLine = stringOf(insert_line);
  c.insertLines = stringOf(parm_insert_line);
  c.insertCharacters = stringOf(parm_ich);
  c.deleteLine = stringOf(delete_line);
  c.deleteLines = stringOf(parm_delete_line);
  c.foreground = stringOf(set_a_foreground);
  c.background = stringOf(set_a_background);
  c.resetRendition = stringOf(exit_attribute_mode);
  for (size_t i = 0; i < kRenditionCount; ++i) {
    const RenditionKind& kind = renditionKinds()[i];
    c.renditions[i].on = stringCapability(kind.on);
    if (kind.off != nullptr) c.renditions[i].off = stringCapability(kind.off);
  }
  c.cursorInvisible = stringOf(cursor_invisible);
  c.cursorNormal = stringOf(cursor_normal);
  c.autoMargins = flagCapability("am");
  c.wrapPending = flagCapability("xenl");
  c.backgroundErase = flagCapability("bce");
  c.moveWithRendition = flagCapability("msgr");
  c.colours = numberCapability("colors");
  c.pairs = numberCapability("pairs");
  c.noColourVideo = numberCapability("ncv");
  std::string twice = repeated(c, "x", 2);
  c.repeatOverhead = twice.empty() ? 0 : twice.size() - 1;
  return c;
}

}  // namespace

std::string withoutPadding(std::string_view text) {
  std::string kept;
  for (size_t at = 0; at < text.size();) {
    size_t delay = delayLength(text.substr(at));
    if (delay > 0) {
      at += delay;
    } else {
      kept += text[at++];
    }
  }
  return kept;
}

std::string stringCapability(const char* name) { return stringOf(tigetstr(const_cast<char*>(name))); }

bool setUpTerminfo(const char* type, int fd) {
  int status = 0;
  return setupterm(type, fd, &status) == OK;
}

void releaseTerminfo() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

TerminalCapabilities currentCapabilities() {
  TerminalCapabilities c = readEntry();
  bool insideScreen = std::getenv("STY") != nullptr;
  bool insideTmux = std::getenv("TMUX") != nullptr;
  if (insideScreen) c.repeat.clear();
  if (insideTmux) c.repeatsAnyCharacter = false;
  if (insideScreen || insideTmux) c.backgroundErase = false;  // as their own entries say
  return c;
}

std::optional<TerminalCapabilities> capabilitiesOfType(const std::string& type) {
  int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return std::nullopt;
  TERMINAL* previous = cur_term;
  int status = 0;
  std::optional<TerminalCapabilities> found;
  if (setupterm(type.c_str(), nowhere, &status) == OK) {
    found = readEntry();
    TERMINAL* loaded = set_curterm(previous);
    del_curterm(loaded);
  } else {
    set_curterm(previous);
  }
  close(nowhere);
  return found;
}

// tiparm reads the format and prints its result each time; the painter asks
// for the same motions and colours again and again (a frame some thousands of
// times, few of them new), so each result is kept, by format (an entry has
// few) and parameters. The host paints from one thread.
std::string expand(const std::string& format, int first, int second) {
  if (format.empty()) return {};
  struct Results {
    std::string format;
    std::unordered_map<uint64_t, std::string> byParameters;
  };
  static std::vector<Results> expanded;
  auto same = std::find_if(expanded.begin(), expanded.end(), [&](const Results& r) { return r.format == format; });
  Results& results = same != expanded.end() ? *same : expanded.emplace_back(Results{format, {}});
  uint64_t parameters = static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32 | static_cast<uint32_t>(second);
  auto found = results.byParameters.find(parameters);
  if (found != results.byParameters.end()) return found->second;
  // Every parameter terminfo allows is passed, so that no entry reads past them.
  const char* text = tiparm(format.c_str(), first, second, 0, 0, 0, 0, 0, 0, 0);
  return results.byParameters.emplace(parameters, text ? std::string(text) : std::string()).first->second;
}

// rep takes its character as a byte (%c). For a character of several UTF-8
// bytes the sequence is built around a stand-in byte: the entry's text with
// the stand-in replaced by the character's bytes, where the stand-in is what
// the sequence begins with (as in "%p1%c\E[%p2%{1}%-%db").
std::string repeated(const TerminalCapabilities& caps, std::string_view glyph, int count) {
  // A count of 1 would come out as a repeat by the terminal's default count.
  if (caps.repeat.empty() || glyph.empty() || count < 2) return {};
  bool ascii = glyph.size() == 1 && static_cast<unsigned char>(glyph[0]) < 0x80;
  if (!ascii && !caps.repeatsAnyCharacter) return {};
  constexpr char kStandIn = 'x';
  std::string sequence = expand(caps.repeat, ascii ? glyph[0] : kStandIn, count);
  if (ascii) return sequence;
  if (sequence.empty() || sequence[0] != kStandIn || sequence.find(kStandIn, 1) != std::string::npos) return {};
  return std::string(glyph) + sequence.substr(1);
}

}  // namespace host
