/* Files through the C library: writes every byte value to DATA.BIN,
 * adds to its end, reads it back from an offset past the middle, writes
 * LINES.TXT with fputs and fprintf, reads it line by line, fails to open a
 * file that is not there and one in a folder that is not there (errno
 * from DOS's extended error), deletes a file twice; writes a file longer
 * than 64 KiB and reads across the 64 KiB mark; asks whether the keyboard
 * and a file are devices; reports each step on standard output. Ends with 0, or the number of the step that went wrong. */
#include <stdio.h>
#include <string.h>
#include <errno.h>

/* Not declared by the library's headers. */
long ftell();
long lseek();
int fseek();
int unlink();
int isatty();

static unsigned char block[256];
static char chunk[1000];

int main()
{
  FILE *f;
  int i, got;
  long size;
  char line[40];

  for (i = 0; i < 256; i++) block[i] = (unsigned char)i;
  f = fopen("DATA.BIN", "wb");
  if (f == NULL) return 1;
  if (fwrite(block, 1, 256, f) != 256) return 2;
  if (fclose(f) != 0) return 3;

  f = fopen("DATA.BIN", "r+b");
  if (f == NULL) return 4;
  fseek(f, 0L, SEEK_END);
  fwrite("END", 1, 3, f);
  fclose(f);

  f = fopen("BIG.BIN", "wb");
  if (f == NULL) return 8;
  for (i = 0; i < 70; i++) {
    memset(chunk, 'a' + i % 26, sizeof chunk);
    fwrite(chunk, 1, sizeof chunk, f);
  }
  fclose(f);
  f = fopen("BIG.BIN", "rb");
  if (f == NULL) return 9;
  fseek(f, 65995L, SEEK_SET);
  got = fread(line, 1, 12, f);
  line[got] = 0;
  printf("big %ld [%s]\n", lseek(fileno(f), 0L, SEEK_END), line);
  fclose(f);

  f = fopen("DATA.BIN", "rb");
  if (f == NULL) return 5;
  fseek(f, 0L, SEEK_END);
  size = ftell(f);
  fseek(f, 250L, SEEK_SET);
  got = fread(block, 1, 20, f);
  printf("size %ld read %d:", size, got);
  for (i = 0; i < got; i++) printf(" %02x", block[i]);
  printf("\n");
  fclose(f);

  f = fopen("LINES.TXT", "w");
  if (f == NULL) return 6;
  fputs("first line\n", f);
  fprintf(f, "second %d\n", 2);
  fputs("no end", f);
  fclose(f);
  f = fopen("LINES.TXT", "r");
  if (f == NULL) return 7;
  while (fgets(line, sizeof line, f) != NULL)
    printf("line [%s]\n", line);
  fclose(f);

  f = fopen("NOSUCH.TXT", "r");
  printf("missing %s errno %d", f == NULL ? "not opened" : "opened", errno);
  f = fopen("NODIR\\NEW.TXT", "w");
  printf(", no folder %s errno %d\n", f == NULL ? "not made" : "made", errno);
  f = fopen("GONE.TXT", "w");
  fclose(f);
  i = unlink("GONE.TXT");
  printf("unlink %s", i == 0 ? "done" : "failed");
  i = unlink("GONE.TXT");
  printf(", again %s errno %d\n", i == 0 ? "done" : "failed", errno);
  printf("gone %s\n", fopen("GONE.TXT", "r") == NULL ? "yes" : "no");
  f = fopen("LINES.TXT", "r");
  printf("isatty keyboard %d file %d\n", isatty(0), isatty(fileno(f)));
  fclose(f);
  return 0;
}
