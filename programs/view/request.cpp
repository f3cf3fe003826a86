/*
 * Splits the command tail into mode, file and the rest, whose meaning depends on the mode. /L and
 * /S count only at the front, and /B is taken out only when viewing, so a search phrase may
 * contain it. Parsing goes on after an error, and a missing file replaces an earlier message.
 */
#include "programs/view/request.hpp"

#include <algorithm>

namespace view {

namespace {

std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// Takes the first blank-separated word off the front of text.
std::string TakeWord(std::string& text) {
  text = Trimmed(text);
  // With a single word find gives npos, which min turns into the end of the text.
  size_t end = std::min(text.find(' '), text.size());
  std::string word = text.substr(0, end);
  text = Trimmed(std::string_view(text).substr(end));
  return word;
}

// Removes every /B (a word of its own) from the viewing tail.
bool TakeMono(std::string& text) {
  bool found = false;
  for (size_t at = text.find("/B"); at != std::string::npos; at = text.find("/B", at)) {
    // Only a /B between blanks or at an end of the text counts; the one in A/B stays part of its
    // word.
    bool wordStart = at == 0 || text[at - 1] == ' ';
    bool wordEnd = at + 2 == text.size() || text[at + 2] == ' ';
    if (!wordStart || !wordEnd) {
      at += 2;
      continue;
    }
    text.erase(at, 2);
    found = true;
  }
  text = Trimmed(text);
  return found;
}

}  // namespace

Request ParseRequest(std::string_view upperTail) {
  Request request;
  std::string rest = Trimmed(upperTail);
  // The blank is part of the test, so /LX is not a switch and is read as the file name.
  if (rest.starts_with("/L ") || rest == "/L") {
    request.mode = Mode::List;
    rest.erase(0, 2);
  } else if (rest.starts_with("/S ") || rest == "/S") {
    request.mode = Mode::Search;
    rest.erase(0, 2);
  } else {
    request.mono = TakeMono(rest);
  }
  request.file = TakeWord(rest);
  if (request.mode == Mode::Search) {
    request.phrase = rest;
    if (request.phrase.empty()) request.error = "no word to search for";
  } else if (request.mode == Mode::View) {
    request.screen = rest;
  } else if (!rest.empty()) {
    request.error = "/L takes only the file";
  }
  if (request.file.empty()) request.error = "no help file named";
  return request;
}

std::optional<int> ScreenNumber(std::string_view screen) {
  if (screen.empty() || !std::all_of(screen.begin(), screen.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  constexpr int kPastAnyScreen = 32768;
  int number = 0;
  // Capping at each step keeps any number of digits within int: the largest value before min is
  // 32768 * 10 + 9.
  for (char c : screen) number = std::min(number * 10 + (c - '0'), kPastAnyScreen);
  return number;
}

}  // namespace view
