#include "pc/dos/country.hpp"

#include <array>

#include "pc/dos/dos.hpp"
#include "pc/dos/dosdata.hpp"
#include "pc/dos/error_codes.hpp"
#include "pc/dos/kernel.hpp"

namespace pc {

namespace {

constexpr uint16_t kUnitedStates = 1;
constexpr uint16_t kCodePage = 437;
constexpr uint16_t kSetCountry = 0xFFFF;  // in DX
constexpr uint8_t kCodeInBx = 0xFF;       // in AL

// The capitals of code page 437's characters 80h-FFh, as the United States
// country information has them (accented small letters lose their accent
// where the code page has no accented capital).
constexpr std::array<uint8_t, 0x80> kCapitals = [] {
  std::array<uint8_t, 0x80> t{};
  for (int i = 0; i < 0x80; ++i) t[i] = static_cast<uint8_t>(0x80 + i);
  constexpr std::array<std::array<uint8_t, 2>, 25> kChanged{{
      {0x81, 0x9A}, {0x82, 0x90}, {0x83, 'A'}, {0x84, 0x8E}, {0x85, 'A'}, {0x86, 0x8F}, {0x87, 0x80},
      {0x88, 'E'},  {0x89, 'E'},  {0x8A, 'E'}, {0x8B, 'I'},  {0x8C, 'I'}, {0x8D, 'I'},  {0x91, 0x92},
      {0x93, 'O'},  {0x94, 0x99}, {0x95, 'O'}, {0x96, 'U'},  {0x97, 'U'}, {0x98, 'Y'},  {0xA0, 'A'},
      {0xA1, 'I'},  {0xA2, 'O'},  {0xA3, 'U'}, {0xA4, 0xA5},
  }};
  for (auto [small, capital] : kChanged) t[small - 0x80] = capital;
  return t;
}();

// CMP AL,80h; JB done; PUSH BX; MOV BX,table-80h; CS: XLAT; POP BX; done: RETF
constexpr uint16_t kCaseMapTable = dosdata::kCaseMap + 16;
constexpr std::array<uint8_t, 12> kCaseMapCode{
    0x3C, 0x80, 0x72, 0x07, 0x53, 0xBB, static_cast<uint8_t>((kCaseMapTable - 0x80) & 0xFF),
    static_cast<uint8_t>((kCaseMapTable - 0x80) >> 8), 0x2E, 0xD7, 0x5B, 0xCB};

// The 34 bytes of function 38h: date format (0 month-day-year), currency
// symbol, thousands, decimal, date and time separators, currency format,
// digits after the decimal point, time format (0: 12 hours), the case map
// routine, the list separator and ten reserved bytes.
void writeInformation(Memory& m, FarPtr at) {
  std::array<uint8_t, 34> info{};
  info[0x02] = '$';
  info[0x07] = ',';
  info[0x09] = '.';
  info[0x0B] = '-';
  info[0x0D] = ':';
  info[0x10] = 2;
  info[0x12] = static_cast<uint8_t>(dosdata::kCaseMap & 0xFF);
  info[0x13] = static_cast<uint8_t>(dosdata::kCaseMap >> 8);
  info[0x14] = static_cast<uint8_t>(kDosSegment & 0xFF);
  info[0x15] = static_cast<uint8_t>(kDosSegment >> 8);
  info[0x16] = ',';
  m.write(at.seg, at.off, info);
}

void fail(Regs& r, uint16_t error) {
  r.ax = error;
  r.carry = true;
}

}  // namespace

void countryInformation(Kernel& k, Regs& r) {
  uint16_t country = r.al() == kCodeInBx ? r.bx : r.al();
  if (country != 0 && country != kUnitedStates) return fail(r, kFileNotFound);  // no country file to read it from
  if (r.dx != kSetCountry) writeInformation(k.machine.memory(), FarPtr{r.dx, r.ds});
  r.ax = r.bx = kUnitedStates;
  r.carry = false;
}

void globalCodePage(Kernel&, Regs& r) {
  switch (r.al()) {
    case 0x01:
      r.bx = r.dx = kCodePage;
      r.carry = false;
      return;
    case 0x02:
      if (r.bx != kCodePage) return fail(r, kInvalidFunction);
      r.carry = false;
      return;
    default: fail(r, kInvalidFunction);
  }
}

void placeCaseMap(Memory& m) {
  m.write(kDosSegment, dosdata::kCaseMap, kCaseMapCode);
  m.write(kDosSegment, kCaseMapTable, kCapitals);
}

}  // namespace pc
