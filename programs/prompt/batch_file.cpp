/*
 * Splits a batch file's bytes into lines, fills in one line at a time and finds the line where
 * GOTO goes on. NextBatchLine calls Substituted only when a line's turn comes, so an earlier SET
 * or SHIFT shows in the lines after it. Labels are looked up in the lines as stored, before
 * anything is put in.
 */
#include "programs/prompt/batch_file.hpp"

#include "programs/prompt/command_line.hpp"

namespace prompt {

namespace {

constexpr uint8_t kEndOfText = 0x1A;
constexpr size_t kLabelLength = 8;

// Both "longlabel1" and "longlabel2" become "LONGLABE" and so count as one label.
std::string LabelName(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  text.remove_prefix(start);
  size_t end = text.find_first_of(" \t");
  return DosUpper(text.substr(0, std::min(end, kLabelLength)));
}

}  // namespace

std::vector<std::string> BatchLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines(1);
  for (uint8_t b : bytes) {
    if (b == kEndOfText) break;
    if (b == '\n') {
      if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(b);
    }
  }
  // A final line feed opens an empty line that is not part of the text; an empty file gives no
  // lines.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::string Substituted(std::string_view line, const std::vector<std::string>& parameters,
                        const PromptEnvironment& environment) {
  std::string out;
  for (size_t at = 0; at < line.size(); ++at) {
    if (line[at] != '%' || at + 1 == line.size()) {
      out += line[at];
      continue;
    }
    char next = line[at + 1];
    if (next == '%') {
      out += '%';
      ++at;
    } else if (next >= '0' && next <= '9') {
      size_t n = static_cast<size_t>(next - '0');
      if (n < parameters.size()) out += parameters[n];
      // A digit takes just itself: with parameters GO and A, "%1%%%3" gives "A%".
      ++at;
    } else if (size_t close = line.find('%', at + 1); close != std::string_view::npos) {
      out += environment.value(line.substr(at + 1, close - at - 1)).value_or("");
      at = close;
    } else {
      out += line[at];
    }
  }
  return out;
}

std::optional<size_t> LineAfterLabel(const BatchFile& batch, std::string_view label) {
  std::string wanted = LabelName(label);
  for (size_t i = 0; i < batch.lines.size(); ++i) {
    std::string_view line = batch.lines[i];
    size_t start = line.find_first_not_of(" \t");
    // The search starts at the top, so the first of two equal labels wins, even above the GOTO.
    if (start != std::string_view::npos && line[start] == ':' && LabelName(line.substr(start + 1)) == wanted) {
      return i + 1;
    }
  }
  return std::nullopt;
}

}  // namespace prompt
