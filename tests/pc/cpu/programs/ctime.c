/* The date and time through the C library: time() (from DOS's date and
 * time) as seconds since 1970 and as gmtime and asctime give it. */
#include <stdio.h>
#include <time.h>

int main()
{
  long t;
  t = time((long *)0);
  printf("time %ld %s", t, asctime(gmtime(&t)));
  return 0;
}
