#pragma once
// A file's time and date as DOS keeps them (directory entries, function
// 57h), in local time: two seconds a step, years 1980 to 2107.
#include <cstdint>
#include <ctime>

namespace pc {

struct FileStamp {
  uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
  uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
};

// A host modification time; times before 1980 show as its first day.
FileStamp stampOf(time_t seconds);
// The host time a stamp stands for; false for a stamp that is no date
// (month 0 or 13, day 0, 25 o'clock).
bool hostTimeOf(FileStamp stamp, time_t& seconds);

}  // namespace pc
