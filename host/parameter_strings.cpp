#include "host/parameter_strings.hpp"

#include <array>

namespace host {

namespace {

constexpr size_t kParameters = 9;

// Where a skipped part ends: just behind the %; of the same %? (at), or its
// %e where `stopAtElse`. Nested %? ... %; are stepped over. Npos when the
// format ends first.
size_t skipTo(std::string_view format, size_t at, bool stopAtElse) {
  int depth = 0;
  while (at + 1 < format.size()) {
    if (format[at] != '%') {
      ++at;
      continue;
    }
    char code = format[at + 1];
    at += 2;
    if (code == '?') ++depth;
    if (code == ';' && depth-- == 0) return at;
    if (code == 'e' && depth == 0 && stopAtElse) return at;
  }
  return std::string_view::npos;
}

class Stack {
 public:
  // A deeper stack than formats ever need also leaves the format to tiparm.
  void push(int v) {
    if (size_ == values_.size()) {
      overrun_ = true;
      return;
    }
    values_[size_++] = v;
  }
  // Popping an empty stack marks the format as one to leave to tiparm,
  // which fills in the parameters of such formats in its own way.
  int pop() {
    if (size_ == 0) {
      overrun_ = true;
      return 0;
    }
    return values_[--size_];
  }
  // Popped when empty or pushed when full.
  bool overrun() const { return overrun_; }

 private:
  std::array<int, 16> values_{};
  size_t size_ = 0;
  bool overrun_ = false;
};

// Applies a two-operand code; false for a code that is not one.
bool binary(char code, Stack& stack, bool& refused) {
  if (std::string_view("+-*/m&|^=<>AO").find(code) == std::string_view::npos) return false;
  int b = stack.pop();
  int a = stack.pop();
  switch (code) {
    case '+': stack.push(a + b); break;
    case '-': stack.push(a - b); break;
    case '*': stack.push(a * b); break;
    case '/': if (b == 0) refused = true; else stack.push(a / b); break;
    case 'm': if (b == 0) refused = true; else stack.push(a % b); break;
    case '&': stack.push(a & b); break;
    case '|': stack.push(a | b); break;
    case '^': stack.push(a ^ b); break;
    case '=': stack.push(a == b); break;
    case '<': stack.push(a < b); break;
    case '>': stack.push(a > b); break;
    case 'A': stack.push(a && b); break;
    case 'O': stack.push(a || b); break;
  }
  return true;
}

}  // namespace

std::optional<std::string> expandPlainly(std::string_view format, int first, int second) {
  std::array<int, kParameters> p{first, second};
  Stack stack;
  std::string out;
  size_t at = 0;
  while (at < format.size()) {
    char c = format[at++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (at >= format.size()) return std::nullopt;
    char code = format[at++];
    bool refused = false;
    if (code == '%') {
      out += '%';
    } else if (code == 'p' && at < format.size() && format[at] >= '1' && format[at] <= '9') {
      stack.push(p[static_cast<size_t>(format[at++] - '1')]);
    } else if (code == 'd') {
      out += std::to_string(stack.pop());
    } else if (code == 'c') {
      int v = stack.pop();
      if (v <= 0 || v > 255) return std::nullopt;  // tiparm has its own ways with these
      out += static_cast<char>(v);
    } else if (code == 'i') {
      ++p[0];
      ++p[1];
    } else if (code == '{') {
      size_t close = format.find('}', at);
      if (close == std::string_view::npos || close == at) return std::nullopt;
      int v = 0;
      for (size_t k = at; k < close; ++k) {
        if (format[k] < '0' || format[k] > '9' || v > 100000) return std::nullopt;
        v = v * 10 + (format[k] - '0');
      }
      stack.push(v);
      at = close + 1;
    } else if (code == '!') {
      stack.push(!stack.pop());
    } else if (code == '~') {
      stack.push(~stack.pop());
    } else if (code == '?' || code == ';') {
      // Only a mark: what follows %? is the condition, %; ends the choice.
    } else if (code == 't') {
      if (!stack.pop()) {
        at = skipTo(format, at, true);
        if (at == std::string_view::npos) return std::nullopt;
      }
    } else if (code == 'e') {
      // The part chosen has ended: the rest of the choice is skipped.
      at = skipTo(format, at, false);
      if (at == std::string_view::npos) return std::nullopt;
    } else if (!binary(code, stack, refused) || refused) {
      return std::nullopt;
    }
  }
  if (stack.overrun()) return std::nullopt;
  return out;
}

}  // namespace host
