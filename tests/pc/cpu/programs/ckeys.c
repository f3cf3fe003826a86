/* Keys through the C library's console functions: getch (INT 16h) until
 * Enter, each key's character shown by putch (INT 10h) and its character
 * and scan code written to KEYS.TXT; then whether kbhit sees a key left.
 * Ends with the number of keys before Enter. */
#include <stdio.h>
#include <conio.h>

int main()
{
  FILE *f;
  int key, count = 0;
  f = fopen("KEYS.TXT", "w");
  if (f == NULL) return 255;
  cputs("keys: ");
  for (;;) {
    key = getch();  /* the runtime gives the whole of AX: scan code above */
    fprintf(f, "%02x:%02x\n", key & 0xFF, (key >> 8) & 0xFF);
    if ((key & 0xFF) == '\r') break;
    putch(key & 0xFF);
    count++;
  }
  fprintf(f, "kbhit %s\n", kbhit() ? "key" : "none");
  fclose(f);
  return count;
}
