/*
 * Answers the four date and time calls from the BIOS tick count and the kernel's own date. Both
 * getters first use up the midnight flag, so whichever is called first after midnight moves the
 * date on and the other does not repeat it. The setters check their registers before they change
 * anything, and answer FFh in AL on a bad value.
 */
#include "pc/dos/date_time.hpp"

#include "pc/bios/data_area.hpp"
#include "pc/dos/kernel.hpp"

namespace pc {

namespace {

constexpr uint8_t kInvalid = 0xFF;
// The timer's rate: 1 193 180 / 65 536 ticks a second.
constexpr uint64_t kTimerHz = 1193180;
constexpr uint64_t kCountsPerTick = 65536;

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

bool validDate(int year, int month, int day) {
  // The month is checked before daysIn, which uses it as an array index.
  return year >= 1980 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 && day <= daysIn(year, month);
}

// 0 Sunday; 1 January 1980 was a Tuesday.
int dayOfWeek(const DosDate& d) {
  int days = 0;
  for (int y = 1980; y < d.year; ++y) days += leapYear(y) ? 366 : 365;
  for (int m = 1; m < d.month; ++m) days += daysIn(d.year, m);
  days += d.day - 1;
  // 1 March 1980 is 31 + 29 = 60 days on, and 62 % 7 = 6, a Saturday.
  return (days + 2) % 7;
}

void nextDay(DosDate& d) {
  if (++d.day <= daysIn(d.year, d.month)) return;
  d.day = 1;
  if (++d.month <= 12) return;
  d.month = 1;
  ++d.year;
}

// The midnight flag the timer set moves the date on, once.
void catchUpMidnight(Kernel& k) {
  Memory& m = k.machine.memory();
  if (bda::read8(m, bda::kMidnight) == 0) return;
  bda::write8(m, bda::kMidnight, 0);
  nextDay(k.date);
}

}  // namespace

void getDate(Kernel& k, Regs& r) {
  catchUpMidnight(k);
  r.cx = k.date.year;
  r.setDh(k.date.month);
  r.setDl(k.date.day);
  r.setAl(static_cast<uint8_t>(dayOfWeek(k.date)));
}

void setDate(Kernel& k, Regs& r) {
  if (!validDate(r.cx, r.dh(), r.dl())) return r.setAl(kInvalid);
  k.date = DosDate{r.cx, r.dh(), r.dl()};
  r.setAl(0);
}

void getTime(Kernel& k, Regs& r) {
  catchUpMidnight(k);
  uint64_t ticks = k.machine.memory().read32(kBiosDataSegment, bda::kTicks);
  // The product needs 64 bits. 1092 ticks give 5997 hundredths, read as 0:00:59.97.
  uint64_t hundredths = ticks * kCountsPerTick * 100 / kTimerHz;
  r.setCh(static_cast<uint8_t>(hundredths / 360000));
  r.setCl(static_cast<uint8_t>(hundredths / 6000 % 60));
  r.setDh(static_cast<uint8_t>(hundredths / 100 % 60));
  r.setDl(static_cast<uint8_t>(hundredths % 100));
}

void setTime(Kernel& k, Regs& r) {
  if (r.ch() > 23 || r.cl() > 59 || r.dh() > 59 || r.dl() > 99) return r.setAl(kInvalid);
  uint64_t hundredths = uint64_t{r.ch()} * 360000 + uint64_t{r.cl()} * 6000 + uint64_t{r.dh()} * 100 + r.dl();
  // Rounded up, so that the time read back is never before the time set.
  uint64_t perHundredths = kCountsPerTick * 100;
  // One hundredth becomes 1 tick, which reads back as 5 hundredths; rounding down would give 0.
  auto ticks = static_cast<uint32_t>((hundredths * kTimerHz + perHundredths - 1) / perHundredths);
  k.machine.memory().write32(kBiosDataSegment, bda::kTicks, ticks);
  bda::write8(k.machine.memory(), bda::kMidnight, 0);
  r.setAl(0);
}

}  // namespace pc
