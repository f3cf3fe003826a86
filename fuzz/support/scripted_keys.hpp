#pragma once
// Key scripts made from fuzzer bytes: every byte (with the bytes a mouse
// action takes for its row and column) becomes one token of the key script
// grammar, so that random input is always a valid script that presses keys,
// clicks and drags all over the screen.
#include <string>

#include "fuzz/support/fuzz_bytes.hpp"

namespace txfuzz {

// Up to `count` tokens from the bytes; `extra` is a token the caller adds to
// the table (a program's hot key, say), or empty.
std::string ScriptFromBytes(FuzzBytes& in, size_t count, const std::string& extra = "");

}  // namespace txfuzz
