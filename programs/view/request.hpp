#pragma once
// What TXVIEW is asked to do, read from its command tail:
//   TXVIEW FILE [SCREEN] [/B]   view FILE from SCREEN (a number or a name)
//   TXVIEW /L FILE              list every screen on standard output
//   TXVIEW /S FILE PHRASE       list the screens whose text holds PHRASE
// The tail is read upper-cased: names and phrases are matched regardless of
// case, and DOS file names have no case.
#include <optional>
#include <string>
#include <string_view>

namespace view {

enum class Mode { View, List, Search };

struct Request {
  Mode mode = Mode::View;
  std::string file{};
  std::string screen{};  // empty: screen 1
  std::string phrase{};
  bool mono = false;
  std::string error{};  // empty when the tail is sound
};

Request ParseRequest(std::string_view upperTail);

// The screen number SCREEN stands for when it is all digits (a number too
// large for any screen gives 32768); no value when it is a name.
std::optional<int> ScreenNumber(std::string_view screen);

}  // namespace view
