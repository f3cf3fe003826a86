/* printf as a C program's console output uses it: integers at their
 * limits, widths, padding, precision, characters and strings, through
 * standard output; ends with the count of characters the last printf gave. */
#include <stdio.h>

int main()
{
  int n;
  printf("int %d %d %d %d\n", 0, -1, 32767, -32768);
  printf("unsigned %u %x %X %o\n", 65535U, 0xBEEF, 0xBEEF, 8);
  printf("long %ld %ld %lu %lx\n", 100000L, -2147483647L - 1, 4294967295UL, 0x12345678L);
  printf("width [%5d] [%-5d] [%05d] [%+d]\n", 42, 42, 42, 42);
  printf("string [%s] [%8s] [%-8s] [%.3s]\n", "abc", "abc", "abc", "abcdef");
  printf("char [%c%c%c] percent %%\n", 'D', 'O', 'S');
  puts("puts adds a new line");
  fputs("fputs does not", stdout);
  putchar('\n');
  n = printf("tail without a new line");
  return n;
}
