/*
 * Parses the plain-text source of a manual into a title, a document name and pages of code page
 * 437 lines. ParseManualSource cuts the text into lines and feeds them in order to a Reader, which
 * treats each as a directive or as text and adds to the last page. The Reader keeps at least one
 * page at all times, so there is always a last page to add to. The first problem ends the parse,
 * and finish makes the checks that need the whole source.
 */
#include "tools/txmanual/manual_source.hpp"

#include <map>
#include <optional>

#include "programs/manual/manual_layout.hpp"
#include "pc/script/cp437.hpp"

namespace txmanual {

namespace {

constexpr char kFormFeed = '\f';
constexpr size_t kTabStop = 8;

// The code page 437 byte of every glyph a PC shows (the control bytes by their glyphs).
const std::map<char32_t, char>& Cp437Bytes() {
  // Counting down lets the lowest byte win where several share a glyph, since later entries
  // overwrite earlier ones. Byte 0 is left out. The map is built once, on first use.
  static const std::map<char32_t, char> bytes = [] {
    std::map<char32_t, char> m;
    for (int b = 255; b >= 1; --b) m[pc::cp437Glyph(static_cast<uint8_t>(b))] = static_cast<char>(b);
    return m;
  }();
  return bytes;
}

// The next character of UTF-8 text at i, or nothing for a malformed sequence.
std::optional<char32_t> NextCharacter(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  // Counts the continuation bytes that the first byte announces; -1 marks a byte that cannot begin
  // a character.
  int more = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  // The last announced byte has to lie within the text, or the loop below would read past its end.
  if (more < 0 || i + static_cast<size_t>(more) >= text.size()) return std::nullopt;
  char32_t c = more == 0 ? lead : lead & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    if ((byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (byte(i + static_cast<size_t>(k)) & 0x3F);
  }
  // The index moves on only after a whole character was read.
  i += static_cast<size_t>(more) + 1;
  return c;
}

// Text in code page 437, tabs expanded; empty on success, else what is wrong.
std::string ToCp437(std::string_view text, std::string& cp437) {
  // Expects cp437 to be empty at the start, because tab stops are counted from its beginning.
  for (size_t i = 0; i < text.size();) {
    std::optional<char32_t> c = NextCharacter(text, i);
    if (!c) return "not valid UTF-8";
    if (*c == U'\t') {
      // One byte is one column, so the size is the current column: a tab after 3 characters adds 5
      // blanks, after 8 it adds 8.
      cp437.append(kTabStop - cp437.size() % kTabStop, ' ');
      continue;
    }
    auto found = Cp437Bytes().find(*c);
    if (found == Cp437Bytes().end()) return "a character that code page 437 cannot show";
    cp437 += found->second;
  }
  return {};
}

// The piece of a line in code page 437, tabs expanded.
std::string Cp437Line(std::string_view text, std::string& cp437) {
  std::string problem = ToCp437(text, cp437);
  if (!problem.empty()) return problem;
  // Measured after tab expansion: 75 characters and a tab make exactly 80 and still fit.
  return cp437.size() > kMaxLineCharacters ? "longer than 80 characters" : "";
}

// A directive's value in code page 437 into field, when it has at most limit characters.
std::string Cp437Field(std::string_view value, size_t limit, const std::string& what, std::string& field) {
  // Converts into a local string first, so that field keeps its old value when the new one is
  // refused. A directive given twice replaces the earlier value.
  std::string cp437;
  std::string problem = ToCp437(value, cp437);
  if (!problem.empty()) return problem;
  if (cp437.size() > limit) return what + " is longer than " + std::to_string(limit) + " characters";
  field = std::move(cp437);
  return {};
}

class Reader {
 public:
  // Starts with one empty page. The Reader only refers to the manual, which must outlive it.
  explicit Reader(ManualSource& manual) : manual_(manual) { manual_.pages.assign(1, {}); }

  std::string line(std::string_view text, int number);
  std::string finish();

 private:
  std::string directive(std::string_view text);
  std::string textLine(std::string_view text);
  void addLine(std::string cp437);
  void endPage() { manual_.pages.emplace_back(); }

  ManualSource& manual_;
};

std::string Reader::line(std::string_view text, int number) {
  std::string problem;
  if (text.starts_with('%') && !text.starts_with("%%")) {
    problem = directive(text);
  } else {
    // Drops one of the two signs, so "%%note" becomes the text line "%note".
    if (text.starts_with("%%")) text.remove_prefix(1);
    problem = textLine(text);
  }
  return problem.empty() ? problem : "line " + std::to_string(number) + ": " + problem;
}

std::string Reader::directive(std::string_view text) {
  size_t blank = text.find(' ');
  std::string_view word = text.substr(0, blank);
  std::string_view value = blank == std::string_view::npos ? "" : text.substr(blank + 1);
  // A "%page" with a value falls through to the unknown-directive message.
  if (word == "%page" && value.empty()) {
    endPage();
    return {};
  }
  if (word == "%title") return Cp437Field(value, manual::kTitleSize, "the title", manual_.title);
  if (word == "%document") return Cp437Field(value, manual::kDocumentNameSize, "the document name", manual_.document);
  return "unknown directive " + std::string(word) + " (write %% for a line beginning with %)";
}

// A line of the manual; form feeds in it end pages where they stand, and a
// piece between form feeds counts as a line only when it holds something.
std::string Reader::textLine(std::string_view text) {
  // An empty line is a line of the page, but the empty pieces around a form feed are not: a line
  // holding only a form feed ends the page and adds nothing.
  bool hasFormFeed = text.find(kFormFeed) != std::string_view::npos;
  for (size_t start = 0;;) {
    size_t formFeed = text.find(kFormFeed, start);
    std::string_view piece = text.substr(start, formFeed == std::string_view::npos ? formFeed : formFeed - start);
    // A start above 0 means that a form feed came just before this piece, so "a\fb" puts "b" on a
    // new page.
    if (start > 0) endPage();
    if (!piece.empty() || !hasFormFeed) {
      std::string cp437;
      std::string problem = Cp437Line(piece, cp437);
      if (!problem.empty()) return problem;
      addLine(std::move(cp437));
    }
    if (formFeed == std::string_view::npos) return {};
    start = formFeed + 1;
  }
}

void Reader::addLine(std::string cp437) {
  if (manual_.pages.back().size() == kPageLines) endPage();
  manual_.pages.back().push_back(std::move(cp437));
}

std::string Reader::finish() {
  // Drops the empty page left by a page end at the close of the source, before the pages are
  // counted. The only page stays even when empty.
  if (manual_.pages.size() > 1 && manual_.pages.back().empty()) manual_.pages.pop_back();
  if (manual_.title.empty()) return "no %title line";
  if (manual_.pages.size() > manual::kMaxPages) return "more than 300 pages";
  return {};
}

}  // namespace

std::string ParseManualSource(std::string_view text, ManualSource& manual) {
  manual = {};
  Reader reader(manual);
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Moving the start of text does not affect line, which still views the same characters. A
    // newline at the very end leaves text empty, so it adds no further line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string problem = reader.line(line, ++number);
    if (!problem.empty()) return problem;
  }
  return reader.finish();
}

}  // namespace txmanual
