/*
 * Converts between marked-up source text and code page 437 bytes, in both directions. When
 * reading, ReadItem takes one character or escape at a time and returns 0 for a bracket it cannot
 * take, which ReadTextLine treats as the start of a link and the link and name readers as an
 * error. Each byte read keeps whether it was escaped, and a message in the shared error string
 * ends the loops. When writing, ByteSource picks the glyph or an escape for each byte, with more
 * bytes escaped in links and names, where more of them have a meaning.
 */
#include "helpfile/source/source_markup.hpp"

#include <cstdint>
#include <optional>

#include "helpfile/source/source_text.hpp"

namespace helpsource {

namespace {

// One character of marked-up text: a byte, and whether it was written as
// itself (so that it may end a link's text, be trimmed or be upper-cased).
struct Item {
  uint8_t byte = 0;
  bool literal = true;
};

std::string CharacterName(char32_t c) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  // Four hex digits up to FFFFh and six above, as the shift starts at 12 or 20 and drops by 4:
  // 20ACh gives U+20AC, 1F600h gives U+01F600.
  for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) hex += digits[(c >> shift) & 0xF];
  return "U+" + hex;
}

std::string Column(size_t at) { return "column " + std::to_string(at + 1); }

std::optional<int> HexDigit(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  return std::nullopt;
}

bool EscapeAt(std::u32string_view s, size_t at, Item& item) {
  // The length test comes first, so the indexes after it stay inside the text and `at` may itself
  // be past the end. The item is written only when all five characters fit the form.
  if (at + 4 >= s.size() || s[at] != U'[' || s[at + 1] != U'#' || s[at + 4] != U']') return false;
  auto high = HexDigit(s[at + 2]);
  auto low = HexDigit(s[at + 3]);
  if (!high || !low) return false;
  item = {static_cast<uint8_t>(*high * 16 + *low), false};
  return true;
}

// Reads the character or escape at `at` into `item`; the number of source
// characters it took, 0 for a "[" that is neither "[[" nor "[#HH]". Where a
// link may open, "[" followed by "[#HH]" opens one whose text begins with
// that byte. An error leaves a message.
size_t ReadItem(std::u32string_view s, size_t at, bool linkMayOpen, Item& item, std::string& error) {
  char32_t c = s[at];
  if (c == U'[') {
    if (EscapeAt(s, at, item)) return 5;
    // [[#41]>MAIN] opens a link whose text begins with A. The item filled here is not used: the 0
    // returned sends the caller to ReadLink, which reads the escape again.
    bool opensLink = linkMayOpen && EscapeAt(s, at + 1, item);
    if (at + 1 < s.size() && s[at + 1] == U'[' && !opensLink) {
      item = {'[', false};
      return 2;
    }
    return 0;
  }
  if (c == U'\t') {
    // An error returns 1 rather than 0, so that callers do not take it for a bracket; they stop on
    // the message.
    error = "a tab character at " + Column(at) + ": use blanks";
    return 1;
  }
  auto byte = Cp437Byte(c);
  if (!byte) {
    error = "the character " + CharacterName(c) + " at " + Column(at) + " is not in code page 437";
    return 1;
  }
  item = {*byte, true};
  return 1;
}

std::string Bytes(const std::vector<Item>& items) {
  std::string out;
  for (const Item& item : items) out += static_cast<char>(item.byte);
  return out;
}

// Works on items rather than bytes because escaped blanks and letters must survive: main[#20]
// gives MAIN followed by a blank. Only a to z change; accented letters keep their bytes.
std::string NameOf(std::vector<Item> items) {
  while (!items.empty() && items.back().literal && items.back().byte == ' ') items.pop_back();
  size_t first = 0;
  while (first < items.size() && items[first].literal && items[first].byte == ' ') ++first;
  std::string name;
  for (size_t k = first; k < items.size(); ++k) {
    uint8_t b = items[k].byte;
    if (items[k].literal && b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
    name += static_cast<char>(b);
  }
  return name;
}

// Reads a link whose "[" is at `open`; returns the position after its "]".
size_t ReadLink(std::u32string_view s, size_t open, MarkedLine& line, std::string& error) {
  std::vector<Item> items;
  size_t at = open + 1;
  while (error.empty()) {
    if (at >= s.size()) {
      error = "unclosed link bracket: the \"[\" at " + Column(open) + " has no \"]\"";
      return at;
    }
    // Tested on the source character before ReadItem, so an escaped [#5D] does not close the link.
    if (s[at] == U']') break;
    Item item;
    size_t taken = ReadItem(s, at, false, item, error);
    if (taken == 0) {
      error = "a \"[\" inside the link at " + Column(open) + ": write [[ for the character";
      return at;
    }
    items.push_back(item);
    at += taken;
  }
  if (!error.empty()) return at;
  size_t split = items.size();
  // The last > written as itself splits the link, so the text may hold others: [a>b>MAIN] shows
  // a>b and leads to MAIN. A > in the name has to be escaped.
  for (size_t k = items.size(); k-- > 0;) {
    if (items[k].literal && items[k].byte == '>') {
      split = k;
      break;
    }
  }
  if (split == items.size()) {
    error = "the link at " + Column(open) + " has no \">\" before the screen it leads to; "
            "for a \"[\" in the text write [[";
    return at + 1;
  }
  MarkedLink link;
  // Taken before the text is appended to the line: after four shown characters the link stands at
  // column 5.
  link.column = static_cast<int>(line.shown.size() + 1);
  link.text = Bytes({items.begin(), items.begin() + static_cast<std::ptrdiff_t>(split)});
  link.target = NameOf({items.begin() + static_cast<std::ptrdiff_t>(split + 1), items.end()});
  // Only [>] exactly is the empty slot. [> ] has an item after the >, so it ends in an error below
  // although its name trims to nothing.
  link.empty = link.text.empty() && split + 1 == items.size();
  if (!link.empty && link.text.empty()) error = "the link at " + Column(open) + " has no text";
  if (!link.empty && link.target.empty()) error = "the link at " + Column(open) + " names no screen after \">\"";
  line.shown += link.text;
  line.links.push_back(link);
  return at + 1;
}

std::string Escaped(uint8_t byte) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("[#") + digits[byte >> 4] + digits[byte & 0xF] + "]";
}

// The source of one byte; `special` lists the bytes that must be escaped
// here besides "[" and the bytes whose glyphs read as others' (00h, FFh).
std::string ByteSource(uint8_t byte, std::string_view special) {
  if (byte == '[') return "[[";
  if (byte == 0x00 || byte == 0xFF || special.find(static_cast<char>(byte)) != std::string_view::npos) {
    return Escaped(byte);
  }
  std::string out;
  AppendGlyph(out, byte);
  return out;
}

}  // namespace

std::string ReadTextLine(std::u32string_view s, MarkedLine& line) {
  line = {};
  std::string error;
  for (size_t at = 0; at < s.size() && error.empty();) {
    Item item;
    size_t taken = ReadItem(s, at, true, item, error);
    // ReadLink starts at the same bracket and returns where to go on, so `at` must not be advanced
    // again here.
    if (taken == 0) {
      at = ReadLink(s, at, line, error);
      continue;
    }
    line.shown += static_cast<char>(item.byte);
    at += taken;
  }
  return error;
}

std::string ReadName(std::u32string_view s, std::string& name) {
  std::vector<Item> items;
  std::string error;
  for (size_t at = 0; at < s.size() && error.empty();) {
    Item item;
    size_t taken = ReadItem(s, at, false, item, error);
    if (taken == 0) return "a \"[\" in a screen name at " + Column(at) + ": write [[ for the character";
    items.push_back(item);
    at += taken;
  }
  name = NameOf(items);
  return error;
}

std::string LineSource(std::string_view bytes) {
  std::string out;
  // Nothing more is special here, since ] and > have no meaning outside a link.
  for (char c : bytes) out += ByteSource(static_cast<uint8_t>(c), "");
  return out;
}

std::string LinkSource(std::string_view text, std::string_view target) {
  // A "[" right after the link's own would read as "[[", the escape.
  std::string out = "[";
  for (size_t k = 0; k < text.size(); ++k) {
    uint8_t b = static_cast<uint8_t>(text[k]);
    // A > in the text needs no escape, because the reader splits at the last one and NameSource
    // escapes those in the name.
    out += k == 0 && b == '[' ? Escaped(b) : ByteSource(b, "]");
  }
  return out + ">" + NameSource(target) + "]";
}

std::string NameSource(std::string_view name) {
  std::string out;
  for (size_t k = 0; k < name.size(); ++k) {
    uint8_t b = static_cast<uint8_t>(name[k]);
    bool edgeBlank = b == ' ' && (k == 0 || k + 1 == name.size());
    bool lowerCase = b >= 'a' && b <= 'z';
    // NameOf would trim a blank at either end and upper-case a to z, so these are escaped: Go with
    // a blank after it becomes G[#6F][#20]. Inner blanks stay as they are.
    out += edgeBlank || lowerCase ? Escaped(b) : ByteSource(b, "]>");
  }
  return out;
}

}  // namespace helpsource
