/*
 * Converts between host seconds and packed DOS stamps through the host's local time zone, so one
 * stamp can mean different host times in different zones.
 */
#include "pc/dos/file_stamp.hpp"

#include <algorithm>

namespace pc {

namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;

}  // namespace

FileStamp stampOf(time_t seconds) {
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return {};
  int year = local.tm_year + 1900;
  // 1 << 5 | 1 is 33: month 1, day 1, year 0, at midnight.
  if (year < kFirstYear) return {0, 1 << 5 | 1};
  year = std::min(year, kLastYear);
  return {static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2),
          static_cast<uint16_t>((year - kFirstYear) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday)};
}

bool hostTimeOf(FileStamp stamp, time_t& seconds) {
  std::tm local{};
  local.tm_year = (stamp.date >> 9) + kFirstYear - 1900;
  local.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
  local.tm_mday = stamp.date & 0x1F;
  local.tm_hour = stamp.time >> 11;
  local.tm_min = (stamp.time >> 5) & 0x3F;
  local.tm_sec = (stamp.time & 0x1F) * 2;
  local.tm_isdst = -1;
  // Month 0 has become -1 here. Seconds fields 30 and 31 give 60 and 62 and are refused too; 31
  // February passes, and mktime carries it into March.
  if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday == 0 || local.tm_hour > 23 || local.tm_min > 59 ||
      local.tm_sec > 59) {
    return false;
  }
  seconds = std::mktime(&local);
  return seconds != static_cast<time_t>(-1);
}

}  // namespace pc
