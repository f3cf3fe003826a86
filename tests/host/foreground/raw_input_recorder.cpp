// A Linux program that records its raw input: it sets its terminal raw
// (and, with --paste, asks for bracketed paste; with --application, for
// application cursor keys and keypad), says READY, and writes
// every byte it reads to the file named until the bytes end with the
// marker "@@END", which it leaves out; the file appears whole, once done.
// Beside READY it makes the file FILE.ready, for a test that cannot read
// the screen.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  bool paste = argc > 2 && std::strcmp(argv[2], "--paste") == 0;
  bool application = argc > 2 && std::strcmp(argv[2], "--application") == 0;
  termios modes{};
  tcgetattr(0, &modes);
  termios raw = modes;
  cfmakeraw(&raw);
  tcsetattr(0, TCSANOW, &raw);
  std::printf("%s%sREADY\r\n", paste ? "\033[?2004h" : "", application ? "\033[?1h\033=" : "");
  std::fflush(stdout);
  std::ofstream(std::string(argv[1]) + ".ready");
  const std::string marker = "@@END";
  std::string seen;
  char bytes[4096];
  while (!seen.ends_with(marker)) {
    ssize_t n = read(0, bytes, sizeof bytes);
    if (n <= 0) break;
    seen.append(bytes, static_cast<size_t>(n));
  }
  if (seen.ends_with(marker)) seen.resize(seen.size() - marker.size());
  std::string partial = std::string(argv[1]) + ".part";
  std::ofstream(partial, std::ios::binary) << seen;
  std::rename(partial.c_str(), argv[1]);
  tcsetattr(0, TCSANOW, &modes);
  if (paste) std::printf("\033[?2004l");
  if (application) std::printf("\033[?1l\033>");
  return 0;
}
