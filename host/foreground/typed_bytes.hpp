#pragma once
// The bytes the terminal sent for a key, as the child is to get them: as
// they stand, except where they depend on a mode of the terminal that the
// host sets for itself rather than as the child asked. The host keeps the
// terminal's cursor keys and keypad in application mode (smkx) and has
// pasted text bracketed, so the unmodified cursor keys and the keypad's keys
// are sent in the child's own cursor and keypad modes, and a paste's marks
// only where the child asked for bracketed paste (the model knows its modes).
#include <string_view>

#include "host/foreground/terminal_model.hpp"

namespace foreground {

// Sends the key's bytes through the model's sender.
void SendTypedBytes(TerminalModel& model, std::string_view bytes);

}  // namespace foreground
