/*
 * Classifies a DOS error code for function 59h. Critical errors bypass the table and get their
 * class from the kind of device, while other codes are looked up in kErrorKinds. A code without a
 * row still gets an answer, a generic one.
 */
#include "pc/dos/file_errors.hpp"

#include <array>

namespace pc {

namespace {

// Error classes.
constexpr uint8_t kOutOfResource = 1;
constexpr uint8_t kAuthorization = 3;
constexpr uint8_t kHardwareFailure = 5;
constexpr uint8_t kApplicationError = 7;
constexpr uint8_t kNotFound = 8;
constexpr uint8_t kLocked = 10;
constexpr uint8_t kMediaError = 11;
constexpr uint8_t kAlreadyExists = 12;
constexpr uint8_t kUnknownClass = 13;

// Suggested actions.
constexpr uint8_t kDelayRetry = 2;
constexpr uint8_t kReenterInput = 3;
constexpr uint8_t kAbortAfterCleanup = 4;
constexpr uint8_t kRetryAfterIntervention = 7;

// Loci.
constexpr uint8_t kUnknownLocus = 1;
constexpr uint8_t kBlockDevice = 2;
constexpr uint8_t kCharacterDevice = 4;

// One row of the table: the answer for a code that did not come from a critical error.
struct ErrorKind {
  uint16_t code;
  uint8_t errorClass;
  uint8_t action;
  uint8_t locus;
};

// Searched from the top and the first match wins, so a second row for the same code would never be
// reached. The array's size follows from the rows.
constexpr std::array kErrorKinds{
    ErrorKind{kInvalidFunction, kApplicationError, kAbortAfterCleanup, kUnknownLocus},
    ErrorKind{kFileNotFound, kNotFound, kReenterInput, kBlockDevice},
    ErrorKind{kPathNotFound, kNotFound, kReenterInput, kBlockDevice},
    ErrorKind{kTooManyOpenFiles, kOutOfResource, kAbortAfterCleanup, kUnknownLocus},
    ErrorKind{kAccessDenied, kAuthorization, kReenterInput, kBlockDevice},
    ErrorKind{kInvalidHandle, kApplicationError, kAbortAfterCleanup, kUnknownLocus},
    ErrorKind{kInvalidAccessCode, kApplicationError, kAbortAfterCleanup, kUnknownLocus},
    ErrorKind{kInvalidDrive, kNotFound, kReenterInput, kBlockDevice},
    ErrorKind{kNotSameDevice, kUnknownClass, kReenterInput, kBlockDevice},
    ErrorKind{kNoMoreFiles, kNotFound, kReenterInput, kBlockDevice},
    ErrorKind{kSeekError, kApplicationError, kAbortAfterCleanup, kBlockDevice},
    ErrorKind{kSharingViolation, kLocked, kDelayRetry, kBlockDevice},
    ErrorKind{kLockViolation, kLocked, kDelayRetry, kBlockDevice},
    ErrorKind{kFileExists, kAlreadyExists, kReenterInput, kBlockDevice},
};

}  // namespace

ExtendedError describeError(uint16_t code, bool critical, bool characterDevice) {
  uint8_t locus = characterDevice ? kCharacterDevice : kBlockDevice;
  if (critical) {
    uint8_t errorClass = characterDevice ? kHardwareFailure : kMediaError;
    // Sharing and lock violations count as locked on either kind of device. Their action here is
    // 7, where the same codes get 2 from the table when not critical.
    if (code == kSharingViolation || code == kLockViolation) errorClass = kLocked;
    return {code, errorClass, kRetryAfterIntervention, locus};
  }
  for (const ErrorKind& k : kErrorKinds) {
    // A character device replaces only the row's locus: kAccessDenied on one gives class 3, action
    // 3 and locus 4 instead of 2.
    if (k.code == code) return {code, k.errorClass, k.action, characterDevice ? locus : k.locus};
  }
  // The device is ignored here, so even for a character device the locus of an unlisted code is
  // unknown.
  return {code, kUnknownClass, kAbortAfterCleanup, kUnknownLocus};
}

}  // namespace pc
