#pragma once
// The one error table of the viewers' file operations: DOS error codes and
// the conditions the operations detect themselves, and the numbers of the
// critical errors that DOS raises through INT 24h.
#include <cstdint>

#include "pc/dos/error_codes.hpp"

namespace helpfile {

// Conditions the file operations detect or derive, indexes of the table.
enum FileCondition : uint16_t {
  kBadFileName = 19,       // empty or longer than 64 characters
  kShortRead = 23,         // a read returned fewer bytes than asked for
  kZeroRead = 27,          // a read of zero bytes was asked for
  kLockViolation = 30,     // extended error 33
  kSharingViolation = 31,  // extended error 32
};

// The number for a DOS error code or a condition; codes above 33 count as 33.
int16_t FileErrorNumber(uint16_t code);

// The number for the error code DOS passes to the critical-error handler.
int16_t CriticalErrorNumber(uint16_t code);

// A denied access or a critical error that DOS's extended error names as a
// sharing or lock violation becomes that violation; otherwise it keeps its
// number.
int16_t RefinedByExtendedError(int16_t number, uint16_t extendedError);

}  // namespace helpfile
