/* The command line as a C runtime hands it to main: argc, then each
 * argument from the PSP's command tail in brackets. Ends with argc. */
#include <stdio.h>

int main(argc, argv)
int argc;
char **argv;
{
  int i;
  printf("argc %d\n", argc);
  for (i = 1; i < argc; i++)
    printf("%d [%s]\n", i, argv[i]);
  return argc;
}
