#pragma once
// The critical error codes passed to INT 24h, and the class, suggested
// action and locus that function 59h reports with an extended error.
#include <cstdint>

#include "pc/dos/error_codes.hpp"

namespace pc {

// Passed to INT 24h in DI; the extended error is 19 plus the code.
constexpr uint16_t kWriteProtected = 0;
constexpr uint16_t kDriveNotReady = 2;
constexpr uint16_t kWriteFault = 10;
constexpr uint16_t kReadFault = 11;
constexpr uint16_t kFirstCriticalExtended = 19;

struct ExtendedError {
  uint16_t code = 0;
  uint8_t errorClass = 0;
  uint8_t action = 0;
  uint8_t locus = 0;
};

// What function 59h reports after a call failed with this extended code;
// critical tells that it came from a critical error, characterDevice that a
// character device rather than a drive was concerned.
ExtendedError describeError(uint16_t code, bool critical, bool characterDevice);

}  // namespace pc
