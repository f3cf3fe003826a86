#pragma once
// DOS error codes of the file functions, the critical error codes passed to
// INT 24h, and the class, suggested action and locus that function 59h
// reports with an extended error.
#include <cstdint>

namespace pc {

// Returned in AX with carry set.
constexpr uint16_t kInvalidFunction = 1;
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kInvalidAccessCode = 12;
constexpr uint16_t kInvalidDrive = 15;
constexpr uint16_t kNotSameDevice = 17;
constexpr uint16_t kNoMoreFiles = 18;
constexpr uint16_t kSeekError = 25;
constexpr uint16_t kSharingViolation = 32;
constexpr uint16_t kLockViolation = 33;
constexpr uint16_t kFileExists = 80;
constexpr uint16_t kFailOnCriticalError = 83;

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
