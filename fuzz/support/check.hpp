#pragma once
// A rule a fuzz target's run must keep whatever the input: a broken one
// stops the process with its words, so that libFuzzer keeps the input.
namespace txfuzz {

// Stops the process with a message when a rule does not hold.
void Check(bool holds, const char* what);

}  // namespace txfuzz
