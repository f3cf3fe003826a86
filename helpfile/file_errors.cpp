#include "helpfile/file_errors.hpp"

#include <array>

namespace helpfile {

namespace {

constexpr std::array<int16_t, 34> kFileErrorNumbers = {
    0,                                      // 0 none
    127, 53, 76, 78, 75, 52,                // 1-6: function, file, path, open files, access, handle
    127, 127, 127, 127, 127, 127, 127, 127, // 7-14: other DOS errors
    77, 75, 74, 53,                         // 15-18: drive, current directory, device, no more files
    64, 58, 61, 67, 62, 80, 81, 82,         // 19-26: 19 bad name, 23 short read
    83, 84, 73, 85, 86, 87,                 // 27-32: 27 zero read, 30 lock, 31 sharing
    127,                                    // 33 anything else
};

constexpr std::array<int16_t, 13> kCriticalErrorNumbers = {
    70,  // 0 write-protected
    68,  // 1 unit not recognised
    71,  // 2 drive not ready
    57, 57, 57, 57,
    72,  // 7 media type not recognised
    57,
    27,  // 9 printer out of paper
    25,  // 10 write fault
    57, 57,
};

}  // namespace

int16_t FileErrorNumber(uint16_t code) {
  return kFileErrorNumbers[code < kFileErrorNumbers.size() ? code : kFileErrorNumbers.size() - 1];
}

int16_t CriticalErrorNumber(uint16_t code) {
  return code < kCriticalErrorNumbers.size() ? kCriticalErrorNumbers[code] : 127;
}

int16_t RefinedByExtendedError(int16_t number, uint16_t extendedError) {
  if (extendedError == pc::kSharingViolation) return FileErrorNumber(kSharingViolation);
  if (extendedError == pc::kLockViolation) return FileErrorNumber(kLockViolation);
  return number;
}

}  // namespace helpfile
