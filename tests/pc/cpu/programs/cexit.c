/* How a C program ends: "exit N" calls exit(N) from a nested function,
 * "return N" returns N from main; either way an atexit handler writes
 * EXIT.TXT, and the line left in the stdout buffer without a new line must
 * still come out. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void goodbye()
{
  FILE *f = fopen("EXIT.TXT", "w");
  if (f != NULL) {
    fputs("atexit ran\n", f);
    fclose(f);
  }
}

static void leave(code)
int code;
{
  exit(code);
}

int main(argc, argv)
int argc;
char **argv;
{
  int code;
  if (argc < 3) return 99;
  code = atoi(argv[2]);
  atexit(goodbye);
  printf("ending by %s with %d", argv[1], code);
  if (strcmp(argv[1], "exit") == 0) leave(code);
  return code;
}
