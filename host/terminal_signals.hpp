#pragma once
// Giving the terminal back on signals. What a handler needs is prepared
// while the terminal is taken, so that the handler only calls write(2),
// tcsetattr(3) and sigaction(2), which are safe there:
// - SIGINT and SIGTERM ask the run to end: the host ends it at its next look
//   (endSignal), so that the terminal and the kept output are given back as
//   on a normal end; a second one before that gives the terminal back and
//   ends at once (status 1), for a program that never lets the host look;
// - SIGHUP, SIGQUIT and the crash signals give it back and then take their
//   default action;
// - SIGTSTP gives it back and stops; once continued the program's terminal
//   modes are set again and the continuation is noted (the host then takes
//   the screen again and draws it whole);
// - SIGCONT and SIGWINCH are noted.
#include <termios.h>

#include <string>

namespace host {

// The terminal on descriptor fd: the modes to give back and to take again
// (none where fd is no terminal) and the bytes that give it back.
void prepareHandover(int fd, const termios* shellModes, const termios* programModes, const std::string& giveBack);
// New bytes to give it back with (the signals wait while they change).
void changeGiveBack(const std::string& giveBack);
// New modes to take it again with after a stop (the signals wait too).
void changeProgramModes(const termios& programModes);
// The bytes that take the terminal were written: from now on they are to be
// undone.
void noteTaken();

void catchTerminalSignals();
void releaseTerminalSignals();

// Writes the bytes that give the terminal back (when it was taken) and sets
// the shell's modes again.
void giveTerminalBack();

// True once after each continuation (SIGCONT), and after each change of size (SIGWINCH).
bool takeContinuedSignal();
bool takeResizedSignal();
// SIGINT or SIGTERM once one has asked the run to end; 0 before.
int endSignal();

}  // namespace host
