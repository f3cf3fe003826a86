#include "helpfile/text_expansion.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace helpfile {

namespace {

constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kLastFolded = 0xFB;
constexpr uint8_t kLiteral = 0xFC;
constexpr uint8_t kRun = 0xFD;
constexpr uint8_t kBlankRun = 0xFF;

// Positions 1..128 of the work area, index 0 unused.
class WorkArea {
 public:
  explicit WorkArea(std::string_view stored) {
    bytes_.fill(kBlank);
    size_t copied = std::min(stored.size(), size_t{kExpansionWidth});
    std::copy_n(stored.begin(), copied, bytes_.begin() + 1);
  }

  // A position beyond the area reads as a blank.
  uint8_t at(int position) const { return position <= kExpansionWidth ? bytes_[position] : kBlank; }
  void set(int position, uint8_t value) {
    if (position <= kExpansionWidth) bytes_[position] = value;
  }

  // The bytes from position `from` to the end move to begin at `to`. Bytes
  // moved past the end are lost; a move to the left leaves the positions it
  // uncovers at the end as they were.
  void move(int from, int to) {
    if (from > kExpansionWidth || to > kExpansionWidth) return;
    int count = std::min(kExpansionWidth - from, kExpansionWidth - to) + 1;
    std::copy_n(bytes_.begin() + from, count, buffer_.begin());
    std::copy_n(buffer_.begin(), count, bytes_.begin() + to);
  }

  // The characters up to the last that is not a blank, copied to `into`.
  size_t copyWithoutTrailingBlanks(std::span<char, kExpansionWidth> into) const {
    int end = kExpansionWidth;
    while (end >= 1 && bytes_[end] == kBlank) --end;
    std::copy_n(bytes_.begin() + 1, end, into.begin());
    return static_cast<size_t>(end);
  }

 private:
  std::array<uint8_t, kExpansionWidth + 1> bytes_;
  std::array<uint8_t, kExpansionWidth> buffer_;
};

// The in-place algorithm itself, exact also where a line reaches the end of
// the work area.
size_t ExpandInWorkArea(std::string_view stored, std::span<char, kExpansionWidth> into) {
  WorkArea area(stored);
  int length = static_cast<int>(stored.size());
  int i = 0;
  do {
    ++i;
    if (i > kExpansionWidth) continue;  // beyond the area: a plain character
    uint8_t c = area.at(i);
    if (c <= 0x7F) continue;
    if (c <= kLastFolded) {
      area.move(i + 1, i + 2);
      area.set(i, kBlank);
      area.set(i + 1, c & 0x7F);
      ++length;
      ++i;
    } else if (c == kLiteral) {
      area.move(i + 1, i);
      --length;
    } else {
      int count = area.at(i + 1);
      uint8_t fill = c == kBlankRun ? kBlank : area.at(i + 2);
      int markerLength = c == kBlankRun ? 2 : 3;
      area.move(i + markerLength, i + count);
      for (int p = i; p < i + count; ++p) area.set(p, fill);
      length += count - markerLength;
      i += count - 1;
    }
  } while (i < length);
  return area.copyWithoutTrailingBlanks(into);
}

// While the expanded characters and the stored bytes still to expand end by
// this position, the in-place algorithm never moves anything past the end
// of its area and a move to the left (by 3 at most) brings in only blanks:
// its result is then the stored form read from left to right.
constexpr size_t kClearOfTheEnd = kExpansionWidth - 3;

// The expansion read from left to right, without moving anything; no value
// when the line comes near the end of the work area. A byte past the stored
// ones reads as a blank, as the area holds blanks there.
std::optional<size_t> ExpandClearOfTheEnd(std::string_view stored, std::span<char, kExpansionWidth> into) {
  size_t n = stored.size();
  if (n > kClearOfTheEnd) return std::nullopt;
  auto byte = [&](size_t at) { return at < n ? static_cast<uint8_t>(stored[at]) : kBlank; };
  size_t out = 0;
  size_t at = 0;
  while (at < n) {
    uint8_t c = byte(at);
    if (c <= 0x7F) {  // a run of plain characters, which leaves the end where it was
      size_t plain = at + 1;
      while (plain < n && static_cast<uint8_t>(stored[plain]) <= 0x7F) ++plain;
      std::copy(stored.begin() + static_cast<std::ptrdiff_t>(at), stored.begin() + static_cast<std::ptrdiff_t>(plain),
                into.begin() + static_cast<std::ptrdiff_t>(out));
      out += plain - at;
      at = plain;
      continue;
    }
    // This step writes its lead character (all but runs have one), then
    // `count` copies of `fill`, and goes on at `next`.
    bool hasLead = c <= kLiteral;
    uint8_t lead = c;
    size_t count = 0;
    uint8_t fill = 0;
    size_t next = at + 1;
    if (c > 0x7F && c <= kLastFolded) {
      lead = kBlank;
      count = 1;
      fill = c & 0x7F;
    } else if (c == kLiteral) {
      lead = byte(at + 1);
      next = at + 2;
    } else if (!hasLead) {
      count = byte(at + 1);
      fill = c == kBlankRun ? kBlank : byte(at + 2);
      next = at + (c == kBlankRun ? 2 : 3);
    }
    size_t written = out + (hasLead ? 1 : 0) + count;
    if (written + (next < n ? n - next : 0) > kClearOfTheEnd) return std::nullopt;
    if (hasLead) into[out++] = static_cast<char>(lead);
    std::fill_n(into.begin() + static_cast<std::ptrdiff_t>(out), count, static_cast<char>(fill));
    out += count;
    at = next;
  }
  while (out > 0 && static_cast<uint8_t>(into[out - 1]) == kBlank) --out;
  return out;
}

}  // namespace

size_t ExpandText(std::string_view stored, std::span<char, kExpansionWidth> into) {
  if (std::optional<size_t> length = ExpandClearOfTheEnd(stored, into)) return *length;
  return ExpandInWorkArea(stored, into);
}

void TxExpandText(std::string& text) {
  std::array<char, kExpansionWidth> expanded;
  size_t length = ExpandText(text, expanded);
  text.assign(expanded.data(), length);
}

namespace {

// Stored bytes for the characters of text from `at` on, one step of the
// encoding: a run marker, a folded pair, a literal or a plain character.
size_t EncodeStep(std::string_view text, size_t at, std::string& stored) {
  uint8_t c = static_cast<uint8_t>(text[at]);
  size_t run = 1;
  while (at + run < text.size() && text[at + run] == text[at] && run < 255) ++run;
  if (run >= 3) {
    if (c == kBlank) {
      stored += {static_cast<char>(kBlankRun), static_cast<char>(run)};
    } else {
      stored += {static_cast<char>(kRun), static_cast<char>(run), static_cast<char>(c)};
    }
    return run;
  }
  if (c == kBlank && at + 1 < text.size() && static_cast<uint8_t>(text[at + 1]) <= kLastFolded - 0x80) {
    stored += static_cast<char>(0x80 | static_cast<uint8_t>(text[at + 1]));
    return 2;
  }
  if (c >= 0x80) stored += static_cast<char>(kLiteral);
  stored += static_cast<char>(c);
  return 1;
}

}  // namespace

std::optional<std::string> EncodeText(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  std::string_view line = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  std::string stored;
  for (size_t at = 0; at < line.size();) at += EncodeStep(line, at, stored);
  if (stored.empty()) return stored;
  std::string check = stored;
  TxExpandText(check);
  if (stored.size() > 255 || check != line) return std::nullopt;
  return stored;
}

}  // namespace helpfile
