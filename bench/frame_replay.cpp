// The limit a first frame is measured against: a static program that does
// nothing but write the bytes of a file (TXLIB's first frame, as it reached
// the terminal) in one write, and then waits until it is ended, as a program
// that waits for a key. Only system calls: nothing is loaded that this does
// not need.
#include <fcntl.h>
#include <unistd.h>

namespace {
char gBytes[1 << 20];
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int file = open(argv[1], O_RDONLY);
  if (file < 0) return 1;
  ssize_t n = read(file, gBytes, sizeof gBytes);
  close(file);
  if (n <= 0 || write(STDOUT_FILENO, gBytes, static_cast<size_t>(n)) != n) return 1;
  for (;;) pause();
}
