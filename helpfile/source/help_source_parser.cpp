/*
 * Reads help source line by line and builds the help data it describes, or a list of errors sorted
 * by line. Outside TEXT, a keyword table leads each directive to its handler, which changes the
 * defaults before the first SCREEN and the newest draft after it. A draft is checked as a whole
 * when the next SCREEN or the end of the source closes it. Once the names of all screens are
 * known, a last step numbers screens and links and encodes the text. Reading goes on after an
 * error, but with any error the help data comes back empty.
 */
#include "helpfile/source/help_source_parser.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "helpfile/text_expansion.hpp"
#include "helpfile/source/source_markup.hpp"
#include "helpfile/source/source_text.hpp"

namespace helpsource {

namespace {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
// What the help file's fields hold: screen numbers are compared as signed 16
// bits, link numbers and name lengths are 16 bits, a screen's link count 8.
// Within these, help data stays below 2.4 GB, so its 32-bit positions hold
// every place in it.
constexpr int kMaxScreens = 0x7FFF;
constexpr size_t kMaxLinks = 0xFFFF;
constexpr int kMaxSlots = 255;
constexpr size_t kMaxNameLength = 0xFFFF;
// Each character of a name takes at most 5 bytes of source ("[#HH]"), so a
// longer SCREEN line names a name too long without being decoded.
constexpr size_t kMaxNameSource = 5 * kMaxNameLength;
// Messages quote source text and names up to one screen line.
constexpr size_t kExcerptColumns = 76;

// A setting with the source line that gave it (0: not given).
template <typename T>
struct Setting {
  T value{};
  // Source lines count from 1, which leaves 0 free to mean that no directive gave the value.
  int line = 0;
  bool failed = false;  // given, but in error (already reported)
};

struct Window {
  int left = 0, top = 0, width = 0, lines = 0;
};

struct Settings {
  Setting<Window> window;
  Setting<int> box{1, 0};
  Setting<std::array<int, 3>> colors{{7, 7, 15}, 0};
  Setting<bool> autoLink{false, 0};
};

struct TextLine {
  int sourceLine = 0;
  MarkedLine marked;
};

struct ScreenDraft {
  std::string name;
  int line = 0;
  Settings settings;  // starts as the defaults
  // Needed beside `settings` to find a directive given twice: `settings` may carry a line number
  // copied from the defaults, which a screen may override once.
  Settings given;     // what the screen gave itself
  int textLine = 0;   // the line of its TEXT, 0 without one
  std::vector<TextLine> text;
};

std::string_view Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Whether a word is this upper-case keyword, in any case of its letters.
bool IsKeyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    // Only the letters a-z are raised, by hand, so the result does not depend on the locale and
    // bytes of 80h and above are compared as they are.
    char c = word[k] >= 'a' && word[k] <= 'z' ? static_cast<char>(word[k] - 'a' + 'A') : word[k];
    if (c != keyword[k]) return false;
  }
  return true;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
    size_t end = text.find_first_of(" \t", at);
    words.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    // After the last word `end` is npos; the next search from there finds nothing and ends the
    // loop.
    at = end;
  }
  return words;
}

// A decimal number, or hexadecimal as 0x1F or 1Fh; an optional minus sign.
std::optional<int> Number(std::string_view word) {
  bool negative = !word.empty() && word.front() == '-';
  if (negative) word.remove_prefix(1);
  int base = 10;
  // The length test asks for a digit after "0x". A bare "0x" stays decimal and fails at its x, and
  // a bare "h" fails in the same way.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  } else if (word.size() > 1 && (word.back() == 'h' || word.back() == 'H')) {
    base = 16;
    word.remove_suffix(1);
  }
  // Counted without sign, prefix or suffix, six digits reach at most FFFFFFh = 16777215, so the
  // sum below cannot overflow an int. A lone "-" is empty here and is no number.
  if (word.empty() || word.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : word) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
    // The base decides which digits count: "1F" fails at F with base 10, while "1Fh" gives 1 * 16
    // + 15 = 31.
    if (digit >= base) return std::nullopt;
    value = value * base + digit;
  }
  return negative ? -value : value;
}

// Where the text's columns after the first `columns` begin: a column is a
// byte that does not continue a UTF-8 sequence.
size_t AfterColumns(std::string_view text, size_t columns) {
  // Stopping only at a byte that starts a column keeps a cut from splitting a character. In "a", a
  // two-byte character and "b", the place after 2 columns is byte 3. A text with no more columns
  // than asked for gives its size.
  size_t at = 0;
  for (size_t seen = 0; at < text.size(); ++at) {
    bool startsColumn = (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80;
    if (startsColumn && seen++ == columns) break;
  }
  return at;
}

// The text in quotes, cut to kExcerptColumns with "..." at the cut.
std::string Quoted(std::string_view text) {
  // The cut text keeps 73 columns, so that with the three dots it fills the same 76 that an uncut
  // one may have.
  if (AfterColumns(text, kExcerptColumns) < text.size()) {
    return "\"" + std::string(text.substr(0, AfterColumns(text, kExcerptColumns - 3))) + "...\"";
  }
  return "\"" + std::string(text) + "\"";
}

// The length comes as text because a name rejected before decoding has no exact count, only "more
// than 65535".
std::string NameTooLong(const std::string& length) {
  return "the screen name has " + length + " characters; a help file holds names of up to " +
         std::to_string(kMaxNameLength);
}

class Parser {
 public:
  ParsedSource parse(std::string_view source);

 private:
  using Handler = void (Parser::*)(const std::vector<std::string_view>& words);
  struct Directive {
    std::string_view keyword;
    Handler handler;
  };
  static const std::array<Directive, 6> kDirectives;

  void line(std::string_view text);
  void textLine(std::string_view text);
  void directive(std::string_view text);
  // Reports at the line being read. Checks made after a screen is complete concern earlier lines,
  // so they add to errors_ with a line number of their own.
  void error(std::string message) { errors_.push_back({lineNo_, std::move(message)}); }

  void screen(const std::vector<std::string_view>& words);
  void window(const std::vector<std::string_view>& words);
  void box(const std::vector<std::string_view>& words);
  void colors(const std::vector<std::string_view>& words);
  void autoLink(const std::vector<std::string_view>& words);
  void text(const std::vector<std::string_view>& words);

  // The settings a directive writes to: the screen's or the defaults.
  template <typename T>
  bool take(Setting<T> Settings::*field, const char* keyword, T value);
  std::optional<std::vector<int>> numbers(const std::vector<std::string_view>& words, size_t count, const char* usage);

  void finishScreen();
  void checkWindow(const ScreenDraft& draft);
  helpfile::ScreenSource screenSource(const ScreenDraft& draft);
  void assemble();

  // A view into the source, like the words the handlers get, so it holds only while parse() runs.
  // The split words would not do for a name, as they lose the blanks between them.
  std::string_view rawScreenName_;  // the SCREEN directive's text, for the name
  std::vector<ScreenDraft> screens_;
  Settings defaults_;
  // Stays true from the first SCREEN to the end of the source, since a screen is closed only where
  // another begins or the source ends. Defaults can therefore be given only before the first
  // SCREEN.
  bool inScreen_ = false;
  // Set only inside a screen, so text lines can rely on screens_ having a last element.
  bool inText_ = false;
  int lineNo_ = 0;
  std::vector<SourceError> errors_;
  helpfile::HelpSource help_;
};

// directive() searches this table, and a new keyword needs an entry here and a place in the list
// of its "unknown directive" message, which is separate text.
const std::array<Parser::Directive, 6> Parser::kDirectives = {{
    {"SCREEN", &Parser::screen},
    {"WINDOW", &Parser::window},
    {"BOX", &Parser::box},
    {"COLORS", &Parser::colors},
    {"AUTOLINK", &Parser::autoLink},
    {"TEXT", &Parser::text},
}};

ParsedSource Parser::parse(std::string_view source) {
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first word and make
  // its directive unknown.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  while (!source.empty()) {
    size_t end = source.find('\n');
    std::string_view text = source.substr(0, end);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // Counted before the line is handled, so that errors and settings record the number of the
    // current line. A newline at the very end of the source starts no further line.
    ++lineNo_;
    line(text);
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
  }
  if (inText_) {
    errors_.push_back({screens_.back().textLine, "TEXT without END: the text of screen " +
                                                     Quoted(screens_.back().name) + " runs to the end of the file"});
  }
  // The last screen has no SCREEN after it to close it. An unfinished TEXT does not prevent this,
  // so its lines are checked too.
  if (inScreen_) finishScreen();
  if (screens_.empty()) errors_.push_back({0, "no screens: the source needs at least one SCREEN"});
  if (!screens_.empty()) assemble();
  // Errors found when a screen closes or in assemble() point back to earlier lines. The stable
  // sort puts them in reading order and keeps those of one line in the order they were found.
  std::stable_sort(errors_.begin(), errors_.end(),
                   [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
  // Later steps may have filled in data from drafts in error, for example with links left out, so
  // the caller gets either complete help data or none.
  if (!errors_.empty()) help_ = {};
  return {std::move(help_), std::move(errors_)};
}

void Parser::line(std::string_view text) {
  // Text is passed on before trimming and before the tests for blank and ";" lines, because inside
  // TEXT indentation, empty lines and semicolons are content.
  if (inText_) return textLine(text);
  std::string_view trimmed = Trimmed(text);
  if (trimmed.empty() || trimmed.front() == ';') return;
  directive(trimmed);
}

void Parser::textLine(std::string_view text) {
  // END closes the text only in capitals and from column 1, with nothing but blanks or tabs after
  // it. " END" and "end" are text lines. The test sees the raw line, so an END with a character
  // written as a code is text as well.
  if (Trimmed(text) == "END" && text.substr(0, 3) == "END") {
    inText_ = false;
    return;
  }
  TextLine line{lineNo_, {}};
  auto decoded = DecodeUtf8(text);
  if (!decoded) return error("the line is not valid UTF-8");
  std::string problem = ReadTextLine(*decoded, line.marked);
  if (!problem.empty()) return error(problem);
  screens_.back().text.push_back(std::move(line));
}

void Parser::directive(std::string_view text) {
  std::vector<std::string_view> words = Words(text);
  for (const Directive& d : kDirectives) {
    if (IsKeyword(words.front(), d.keyword)) {
      // The name is all that follows the keyword, so it may contain blanks; "SCREEN Main  Menu"
      // keeps both blanks in the middle.
      if (d.keyword == "SCREEN") rawScreenName_ = Trimmed(text.substr(words.front().size()));
      // Handlers get the arguments only, so their word counts leave out the keyword.
      words.erase(words.begin());
      return (this->*d.handler)(words);
    }
  }
  if (IsKeyword(words.front(), "END")) return error("END without TEXT");
  // A word in small letters is no mistyped keyword but text out of place.
  bool likeText = std::any_of(words.front().begin(), words.front().end(), [](char c) { return c >= 'a' && c <= 'z'; });
  error("unknown directive " + Quoted(words.front()) + ": expected SCREEN, WINDOW, BOX, COLORS, AUTOLINK or TEXT" +
        (likeText ? "; text lines go between TEXT and END" : ""));
}

void Parser::screen(const std::vector<std::string_view>&) {
  // Must come before the new draft is added, as finishScreen() works on the last one.
  if (inScreen_) finishScreen();
  inScreen_ = true;
  ScreenDraft draft;
  draft.line = lineNo_;
  // A copy, so the screen's own directives change its settings without touching the defaults of
  // later screens.
  draft.settings = defaults_;
  std::string problem;
  // The size is tested on the source bytes first, so an enormous line is refused without being
  // decoded. The exact test on the decoded name follows below.
  if (rawScreenName_.size() > kMaxNameSource) {
    problem = NameTooLong("more than " + std::to_string(kMaxNameLength));
  } else {
    auto decoded = DecodeUtf8(rawScreenName_);
    problem = decoded ? ReadName(*decoded, draft.name) : "the screen name is not valid UTF-8";
    if (problem.empty() && draft.name.size() > kMaxNameLength) problem = NameTooLong(std::to_string(draft.name.size()));
  }
  if (!problem.empty()) error(problem);
  else if (draft.name.empty()) error("SCREEN needs a name");
  // The draft is added even when its name is in error, so that the directives and text after it
  // still have a screen to belong to and are checked.
  screens_.push_back(std::move(draft));
}

template <typename T>
bool Parser::take(Setting<T> Settings::*field, const char* keyword, T value) {
  // Whether a setting was given before is asked of the screen itself, so one WINDOW in a screen
  // may replace the default, but a second one in the same screen is refused and the first value
  // stays.
  Settings& given = inScreen_ ? screens_.back().given : defaults_;
  if ((given.*field).line != 0) {
    std::string whose = inScreen_ ? "screen " + Quoted(screens_.back().name) + " gives " : "the defaults give ";
    error(whose + keyword + " twice (first at line " + std::to_string((given.*field).line) + ")");
    return false;
  }
  given.*field = {value, lineNo_, false};
  // finishScreen() and screenSource() read `settings`, so the value goes there as well as into
  // `given`.
  if (inScreen_) screens_.back().settings.*field = {value, lineNo_, false};
  return true;
}

std::optional<std::vector<int>> Parser::numbers(const std::vector<std::string_view>& words, size_t count,
                                                const char* usage) {
  // The count must match exactly, and the first bad word ends the reading, so one directive gives
  // one error here. Ranges are left to the caller.
  if (words.size() != count) {
    error(usage);
    return std::nullopt;
  }
  std::vector<int> values;
  for (std::string_view word : words) {
    auto value = Number(word);
    if (!value) {
      error(Quoted(word) + " is not a number");
      return std::nullopt;
    }
    values.push_back(*value);
  }
  return values;
}

namespace {

// The edits (insertions, deletions, changes of one character) between two names.
size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the usual table is enough. Before step i, row[j] is the distance from the first i -
  // 1 characters of a to the first j of b; the row starts as the cost of inserting j characters.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the value up and to the left, which the loop overwrites before the next column needs
    // it.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "; did you mean "NAME"?" for the screen name nearest to an unknown one,
// when one is a few edits away; else nothing.
std::string NearestName(std::string_view unknown, const std::map<std::string, size_t>& names) {
  // A third of the length may differ, but at least one character. "CONTNETS" has 8 characters and
  // allows 2 edits; "CONTENTS" is 2 changes away, so it is suggested.
  size_t allowed = std::max<size_t>(1, unknown.size() / 3);
  std::string best;
  size_t bestDistance = allowed + 1;
  for (const auto& entry : names) {
    const std::string& name = entry.first;
    size_t apart = name.size() > unknown.size() ? name.size() - unknown.size() : unknown.size() - name.size();
    // Each edit changes the length by at most one, so names whose lengths differ by more than
    // `allowed` cannot qualify and need no table.
    if (apart > allowed) continue;
    size_t distance = EditDistance(unknown, name);
    // Strictly less, so of several names equally near the first in the map's order is kept.
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best.empty() ? "" : "; did you mean " + Quoted(best) + "?";
}

}  // namespace

void Parser::window(const std::vector<std::string_view>& words) {
  Settings& given = inScreen_ ? screens_.back().given : defaults_;
  // Marked as failed in advance, so that each early return leaves the mark; take() clears it by
  // replacing the whole setting. finishScreen() then does not also complain of a missing window. A
  // failed default is copied into the screens, and a screen's own valid WINDOW replaces it.
  given.window.failed = true;
  if (inScreen_) screens_.back().settings.window.failed = true;
  auto v = numbers(words, 4, "WINDOW needs 4 numbers: left top width lines");
  if (!v) return;
  struct Range {
    const char* what;
    int value, low, high;
  };
  // The frame needs a column or row on each side, hence 80 - 2 = 78 and 25 - 2 = 23 as the upper
  // bounds. These limits take each number alone; whether position and size fit together is tested
  // in checkWindow().
  const Range ranges[] = {{"left", (*v)[0], 1, kScreenColumns - 2},
                          {"top", (*v)[1], 1, kScreenRows - 2},
                          {"width", (*v)[2], 1, kScreenColumns - 2},
                          {"lines", (*v)[3], 1, kScreenRows - 2}};
  for (const Range& r : ranges) {
    if (r.value < r.low || r.value > r.high) {
      return error(std::string("window ") + r.what + " " + std::to_string(r.value) + " is outside " +
                   std::to_string(r.low) + "-" + std::to_string(r.high) +
                   " (a window and its frame must fit the 80 x 25 screen)");
    }
  }
  take(&Settings::window, "WINDOW", Window{(*v)[0], (*v)[1], (*v)[2], (*v)[3]});
}

void Parser::box(const std::vector<std::string_view>& words) {
  auto v = numbers(words, 1, "BOX needs one number: 1-4 for lines or a character code, negative for a shadow");
  if (!v) return;
  int type = (*v)[0];
  // Zero is refused, as it names no box and has no sign to ask for a shadow. A refused type leaves
  // the earlier or default one in force.
  if (type == 0 || type < -255 || type > 255) {
    return error("box type " + std::to_string(type) +
                 " is not a box: use 1-4 for lines or a character code 5-255, negative for a shadow");
  }
  take(&Settings::box, "BOX", type);
}

void Parser::colors(const std::vector<std::string_view>& words) {
  auto v = numbers(words, 3, "COLORS needs 3 attributes: box text link");
  if (!v) return;
  for (int attribute : *v) {
    if (attribute < 1 || attribute > 127) {
      return error("attribute " + std::to_string(attribute) + " is outside 1-127");
    }
  }
  // Stored in the order box, text, link; screenSource() picks them by these positions.
  take(&Settings::colors, "COLORS", std::array<int, 3>{(*v)[0], (*v)[1], (*v)[2]});
}

void Parser::autoLink(const std::vector<std::string_view>& words) {
  // Exactly one word is needed, so `on` is false both for OFF and for a wrong argument; the next
  // test tells the two apart.
  bool on = words.size() == 1 && IsKeyword(words[0], "ON");
  if (!on && !(words.size() == 1 && IsKeyword(words[0], "OFF"))) return error("AUTOLINK takes ON or OFF");
  take(&Settings::autoLink, "AUTOLINK", on);
}

void Parser::text(const std::vector<std::string_view>& words) {
  if (!inScreen_) return error("TEXT outside a screen: begin the screen with SCREEN and its name");
  if (!words.empty()) return error("TEXT takes nothing after it; the text begins on the next line");
  ScreenDraft& draft = screens_.back();
  if (draft.textLine != 0) {
    error("screen " + Quoted(draft.name) + " has a second TEXT (the first at line " + std::to_string(draft.textLine) +
          ")");
  }
  draft.textLine = lineNo_;
  // Set even after the error for a second TEXT: its lines are then read as text up to END rather
  // than each being reported as an unknown directive.
  inText_ = true;
}

void Parser::finishScreen() {
  inScreen_ = false;
  ScreenDraft& draft = screens_.back();
  // Already reported where WINDOW was read. Without a valid size the line count and the widths
  // have nothing to be measured against, so the remaining checks are skipped.
  if (draft.settings.window.failed) return;
  if (draft.settings.window.line == 0) {
    errors_.push_back({draft.line, "screen " + Quoted(draft.name) + " has no WINDOW, and there is no default WINDOW"});
    return;
  }
  checkWindow(draft);
  const Window& w = draft.settings.window.value;
  if (static_cast<int>(draft.text.size()) > w.lines) {
    errors_.push_back({draft.textLine, "screen " + Quoted(draft.name) + " has " + std::to_string(draft.text.size()) +
                                           " text lines; its window holds " + std::to_string(w.lines)});
  }
  size_t slots = 0;
  for (const TextLine& line : draft.text) {
    slots += line.marked.links.size();
    // Blanks at the end of a line do not count toward its length, but a link counts with its full
    // text: one of 4 characters at column 5 reaches 5 - 1 + 4 = 8.
    size_t end = line.marked.shown.find_last_not_of(' ');
    size_t length = end == std::string::npos ? 0 : end + 1;
    for (const MarkedLink& link : line.marked.links) length = std::max(length, link.column - 1 + link.text.size());
    // The text may use two columns fewer than the window's width, so width 40 holds 38 characters.
    // A width of 1 or 2 holds none.
    if (static_cast<int>(length) > w.width - 2) {
      errors_.push_back({line.sourceLine, "the line is " + std::to_string(length) + " characters long; the window of screen " +
                                              Quoted(draft.name) + " (width " + std::to_string(w.width) +
                                              ") holds " + std::to_string(std::max(w.width - 2, 0))});
    } else if (!helpfile::EncodeText(line.marked.shown)) {
      // The encoding is only tried here, where the source line is at hand for the message;
      // screenSource() encodes again to store it.
      errors_.push_back({line.sourceLine, "the line has no stored form: too many characters of 80h and above in a row"});
    }
  }
  if (slots > kMaxSlots) {
    errors_.push_back({draft.line, "screen " + Quoted(draft.name) + " has " + std::to_string(slots) +
                                       " links; a screen holds at most " + std::to_string(kMaxSlots)});
  }
}

void Parser::checkWindow(const ScreenDraft& draft) {
  const Window& w = draft.settings.window.value;
  // The sign of the box type is the shadow, and BOX may come after WINDOW, so this check has to
  // wait until the screen is complete.
  bool shadow = draft.settings.box.value < 0;
  // Left 2 and width 76 put the right border in column 79, which fits; a shadow adds two columns
  // and reaches 81, which does not. Downwards, top 1 and 23 lines end at row 25, and a shadow adds
  // one row.
  int right = w.left + w.width + 1 + (shadow ? 2 : 0);
  int bottom = w.top + w.lines + 1 + (shadow ? 1 : 0);
  std::string what = shadow ? "with its shadow" : "its border";
  std::string start = "the window of screen " + Quoted(draft.name) + " does not fit on the 80 x 25 screen: " + what;
  // This is the line of the default WINDOW when the screen gave none, so several screens may
  // report the same line.
  int line = draft.settings.window.line;
  if (right > kScreenColumns) errors_.push_back({line, start + " reaches column " + std::to_string(right)});
  if (bottom > kScreenRows) errors_.push_back({line, start + " reaches row " + std::to_string(bottom)});
}

helpfile::ScreenSource Parser::screenSource(const ScreenDraft& draft) {
  const Settings& s = draft.settings;
  helpfile::ScreenSource screen;
  screen.name = draft.name;
  // The ranges tested by the handlers make these casts lossless: window numbers end at 78,
  // attributes at 127, and box types lie within -255 to 255.
  screen.head.left = static_cast<uint8_t>(s.window.value.left);
  screen.head.top = static_cast<uint8_t>(s.window.value.top);
  screen.head.width = static_cast<uint8_t>(s.window.value.width);
  screen.head.boxType = static_cast<int16_t>(s.box.value);
  screen.head.boxColor = static_cast<uint8_t>(s.colors.value[0]);
  screen.head.textColor = static_cast<uint8_t>(s.colors.value[1]);
  screen.head.linkColor = static_cast<uint8_t>(s.colors.value[2]);
  screen.head.autoLink = s.autoLink.value ? 1 : 0;
  for (const TextLine& line : draft.text) {
    // A line without a stored form becomes empty here to keep the later lines in place. Such a
    // screen already has an error, so this never reaches the caller.
    screen.storedLines.push_back(helpfile::EncodeText(line.marked.shown).value_or(""));
  }
  // Gives the screen one stored line for each row of its window: 3 text lines in a window of 10
  // are followed by 7 empty ones.
  screen.storedLines.resize(static_cast<size_t>(s.window.value.lines));
  return screen;
}

// Gives every screen its record and every distinct link (target and text)
// one entry of the link table, in the order the screens place them; names
// and links are checked here even where other errors came before.
void Parser::assemble() {
  // Filled completely before any link is looked up, so a link may lead to a screen further down in
  // the source. Numbers start at 1.
  std::map<std::string, size_t> screenNumbers;
  for (size_t n = 0; n < screens_.size(); ++n) {
    // emplace() keeps the first screen of a name, so links to a duplicated name go to the first
    // and the message can quote its line.
    auto [place, fresh] = screenNumbers.emplace(screens_[n].name, n + 1);
    if (!fresh) {
      errors_.push_back({screens_[n].line, "duplicate screen name " + Quoted(screens_[n].name) + " (first at line " +
                                               std::to_string(screens_[place->second - 1].line) + ")"});
    }
  }
  if (screens_.size() > kMaxScreens) {
    // Index 32767 is the 32768th screen, the first one too many.
    errors_.push_back({screens_[kMaxScreens].line, "more than 32767 screens; a help file holds at most 32767"});
  }
  // The key holds target and text: two links to one screen under different texts are two entries,
  // while the same pair on several screens shares one.
  std::map<std::pair<uint16_t, std::string>, uint16_t> linkNumbers;
  for (const ScreenDraft& draft : screens_) {
    helpfile::ScreenSource screen = screenSource(draft);
    for (size_t k = 0; k < draft.text.size(); ++k) {
      for (const MarkedLink& link : draft.text[k].marked.links) {
        helpfile::LinkSlot slot{static_cast<uint8_t>(link.column), static_cast<uint8_t>(k + 1), 0};
        // An empty link keeps link number 0 and takes up a slot without an entry in the link
        // table.
        if (!link.empty) {
          auto target = screenNumbers.find(link.target);
          if (target == screenNumbers.end()) {
            errors_.push_back({draft.text[k].sourceLine,
                               "link to unknown screen " + Quoted(link.target) + NearestName(link.target, screenNumbers)});
            continue;
          }
          auto key = std::make_pair(static_cast<uint16_t>(target->second), link.text);
          // The number offered is the one after the last entry, and it is used only if the pair is
          // new. The first link gets 1; meeting the same pair again returns 1 and adds nothing.
          auto [entry, fresh] = linkNumbers.emplace(key, static_cast<uint16_t>(help_.links.size() + 1));
          if (fresh) help_.links.push_back({key.first, link.text});
          // Equality rather than "greater than" reports the limit once, at the link that passes
          // it. Numbers beyond it no longer fit 16 bits, but the error discards the help data.
          if (fresh && help_.links.size() == kMaxLinks + 1) {
            errors_.push_back({draft.text[k].sourceLine,
                               "more than 65535 different links; a help file holds at most 65535"});
          }
          slot.linkNo = entry->second;
        }
        screen.slots.push_back(slot);
      }
    }
    help_.screens.push_back(std::move(screen));
  }
}

}  // namespace

// A new Parser for each call, so no defaults, drafts or errors carry over from one source to the
// next.
ParsedSource ParseHelpSource(std::string_view source) { return Parser().parse(source); }

}  // namespace helpsource
