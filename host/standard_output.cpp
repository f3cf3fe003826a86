#include "host/standard_output.hpp"

namespace host {

std::string linuxLineEnds(const std::string& dosText) {
  std::string text;
  text.reserve(dosText.size());
  for (size_t i = 0; i < dosText.size(); ++i) {
    if (dosText[i] == '\r' && i + 1 < dosText.size() && dosText[i + 1] == '\n') continue;
    text += dosText[i];
  }
  return text;
}

}  // namespace host
