#include "tools/messages/safe_messages.hpp"

#include <sstream>

#include "pc/core/control_characters.hpp"

namespace txtools {

SafeMessages::SafeMessages(std::ostream& to) : filter_(to), stream_(&filter_) {}

SafeMessages::~SafeMessages() { filter_.finish(); }

void SafeMessages::Filter::shown(unsigned char c) { to_ << pc::spelledOut(c); }

// C0 controls but line end and tab, DEL, and the C1 controls (U+0080-U+009F,
// C2h 80h-9Fh in UTF-8) are commands to a terminal; everything else passes.
void SafeMessages::Filter::put(unsigned char c) {
  if (heldLead_) {
    heldLead_ = false;
    if (c >= 0x80 && c <= 0x9F) {
      shown(0xC2);
      shown(c);
      return;
    }
    to_.put(static_cast<char>(0xC2));
  }
  if (c == 0xC2) {
    heldLead_ = true;
  } else if (pc::isControlCharacter(c) && c != '\n' && c != '\t') {
    shown(c);
  } else {
    to_.put(static_cast<char>(c));
  }
}

SafeMessages::Filter::int_type SafeMessages::Filter::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) put(static_cast<unsigned char>(traits_type::to_char_type(c)));
  return traits_type::not_eof(c);
}

int SafeMessages::Filter::sync() {
  to_.flush();
  return 0;
}

void SafeMessages::Filter::finish() {
  if (heldLead_) to_.put(static_cast<char>(0xC2));
  heldLead_ = false;
  to_.flush();
}

std::string ShownSafely(std::string_view text) {
  std::ostringstream shown;
  {
    SafeMessages messages(shown);
    messages.stream() << text;
  }
  return shown.str();
}

}  // namespace txtools
