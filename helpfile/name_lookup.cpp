/*
 * Bisects the name index through the open file, with both bounds counted from 1, and returns 0
 * once they cross without a match.
 */
#include "helpfile/name_lookup.hpp"

#include <string>

#include "helpfile/screen_reading.hpp"

namespace helpfile {

int16_t FindScreenNamed(DosFiles& files, int16_t handle, const FileHeader& header, std::string_view name) {
  int low = 1;
  // Taken as signed: a count above 32767 turns negative, the loop does not run and the result is
  // 0.
  int high = static_cast<int16_t>(header.screenCount);
  while (low <= high) {
    int middle = (low + high) / 2;
    int16_t ignored = 0;
    uint16_t screen = ReadNameIndexScreen(files, handle, header, middle, ignored);
    ScreenEntry entry = ReadScreenEntry(files, handle, header, screen, ignored);
    std::string found = ReadScreenName(files, handle, entry, ignored);
    int order = CompareScreenNames(found, name);
    if (order == 0) return static_cast<int16_t>(screen);
    if (order > 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return 0;
}

}  // namespace helpfile
