#pragma once
// What the viewers' executables tell a Linux user beyond the DOS program's
// own output: what the program is, its DOS arguments and keys (with --help),
// and after an error report, what to do about it.
#include <cstdint>
#include <functional>
#include <string>

#include "host/options.hpp"

namespace apps {

// When the command line asks for --help, writes what about() gives (what the
// program is, its arguments, its keys) to standard output, ahead of the host
// options that host::runProgram lists. about is called only then: a run
// without --help does no work for it.
void WriteAboutOnHelp(const host::CommandLine& line, const std::function<std::string()>& about);

// What this program file is for --help: `what` (the viewer in words), or,
// for a copy with help bound into it, the copy's own name first:
// "txlib: help bound into a copy of TXEXEM, ...".
std::string WhatThisCopyIs(const std::string& what);

// What to say when the DOS arguments name a file, which a viewer ignores: it
// shows only the help bound into it. Empty when none does (or after --help).
// program: the path it was run by; arguments: the DOS arguments.
std::string IgnoredFileAdvice(const std::string& program, const host::CommandLine& line);

// A plain line for the error a stand-alone viewer ended with ("Program
// terminated with error: N"); empty for 0. Written to standard error.
std::string ErrorAdvice(int16_t erFlag);

// The name of the hot key bound to this program file (its bind trailer's),
// or empty when none is bound.
std::string BoundHotKeyName();

// Whether this program file has lost the help data it was bound with: its
// name field is a bound copy's, but no bind trailer ends it (a strip took it).
bool LostItsHelpData();

}  // namespace apps
