#include "programs/prompt/batch_commands.hpp"

#include <string>
#include <string_view>

#include "programs/prompt/carry_out.hpp"

namespace prompt {

namespace {

std::string Line(std::string_view text) { return std::string(text) + "\r\n"; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Takes the first word off the text.
std::string TakeWord(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  std::string word(text.substr(0, end));
  text.remove_prefix(end);
  return word;
}

bool IsNumber(const std::string& word) {
  return !word.empty() && word.size() <= 3 && word.find_first_not_of("0123456789") == std::string::npos;
}

// IF's condition, taken off the text; false with `valid` false for one it
// cannot read.
bool Condition(PromptSession& s, std::string_view& rest, bool& valid) {
  std::string_view before = rest;
  std::string word = TakeWord(rest);
  std::string upper = DosUpper(word);
  if (upper == "ERRORLEVEL") {
    std::string number = TakeWord(rest);
    valid = IsNumber(number);
    return valid && s.errorLevel >= std::stoi(number);
  }
  if (upper == "EXIST") {
    std::string name = TakeWord(rest);
    FoundEntry entry;
    valid = !name.empty();
    return valid && s.dos.findFirst(name, 0, entry) == 0;
  }
  // string1==string2, each without blanks
  rest = before;
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  size_t equals = rest.find("==");
  valid = equals != std::string_view::npos && equals > 0;
  if (!valid) return false;
  std::string left(rest.substr(0, equals));
  rest.remove_prefix(equals + 2);
  std::string right = TakeWord(rest);
  valid = left.find_first_of(" \t") == std::string::npos && !right.empty();
  return valid && left == right;
}

}  // namespace

void Rem(PromptSession&, const TypedCommand&) {}

void Pause(PromptSession& s, const TypedCommand&) {
  s.dos.write("Press any key to continue . . .");
  s.dos.readKey();
  s.dos.write("\r\n");
}

// GOTO in a batch file goes on after the label; a label that is not there
// ends the batch file.
void Goto(PromptSession& s, const TypedCommand& c) {
  if (s.batches.empty()) return;
  std::string label = c.arguments;
  if (!label.empty() && label.front() == ':') label.erase(0, 1);
  if (std::optional<size_t> next = LineAfterLabel(s.batches.back(), label)) {
    s.batches.back().next = *next;
    return;
  }
  s.dos.write(Line("Label not found"));
  s.batches.pop_back();
}

void If(PromptSession& s, const TypedCommand& c) {
  std::string_view rest = c.arguments;
  std::string_view afterNot = rest;
  bool negated = DosUpper(TakeWord(afterNot)) == "NOT";
  if (negated) rest = afterNot;
  bool valid = true;
  bool holds = Condition(s, rest, valid);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (!valid || rest.empty()) return s.dos.write(Line("Syntax error"));
  if (holds != negated) CarryOutLine(s, rest, c.typed);
}

void Shift(PromptSession& s, const TypedCommand&) {
  if (!s.batches.empty() && !s.batches.back().parameters.empty()) {
    s.batches.back().parameters.erase(s.batches.back().parameters.begin());
  }
}

// CALL runs a batch file that returns to this one when it ends; any other
// command as it is.
void Call(PromptSession& s, const TypedCommand& c) {
  s.calling = true;
  CarryOutLine(s, c.arguments, c.typed);
  s.calling = false;
}

// SET alone lists the environment; SET NAME=value sets a variable, and
// SET NAME= removes it.
void Set(PromptSession& s, const TypedCommand& c) {
  if (c.arguments.empty()) {
    for (const std::string& text : s.environment.strings()) s.dos.write(Line(text));
    return;
  }
  size_t equals = c.arguments.find('=');
  if (equals == std::string::npos || equals == 0) return s.dos.write(Line("Syntax error"));
  if (!s.environment.set(c.arguments.substr(0, equals), c.arguments.substr(equals + 1))) {
    s.dos.write(Line("Out of environment space"));
  }
}

// PATH alone tells the search path; PATH FOLDERS sets it, PATH ; clears it.
void Path(PromptSession& s, const TypedCommand& c) {
  std::string folders = c.arguments;
  if (!folders.empty() && folders.front() == '=') folders.erase(0, 1);
  if (folders.empty()) {
    std::optional<std::string> path = s.environment.value("PATH");
    return s.dos.write(Line(path ? "PATH=" + *path : "No Path"));
  }
  if (!s.environment.set("PATH", folders == ";" ? "" : DosUpper(folders))) s.dos.write(Line("Out of environment space"));
}

}  // namespace prompt
