#pragma once
// The DOS error codes: what a function that fails returns in AX with carry
// set, and what function 59h reports as the extended error.
#include <cstdint>

namespace pc {

constexpr uint16_t kInvalidFunction = 0x01;
constexpr uint16_t kFileNotFound = 0x02;
constexpr uint16_t kPathNotFound = 0x03;
constexpr uint16_t kTooManyOpenFiles = 0x04;
constexpr uint16_t kAccessDenied = 0x05;
constexpr uint16_t kInvalidHandle = 0x06;
constexpr uint16_t kArenaTrashed = 0x07;  // the memory control blocks were overwritten
constexpr uint16_t kInsufficientMemory = 0x08;
constexpr uint16_t kInvalidBlock = 0x09;  // no memory block at that segment
constexpr uint16_t kBadEnvironment = 0x0A;  // an environment block whose strings do not end within 32 KB
constexpr uint16_t kInvalidFormat = 0x0B;  // not a program that can be run
constexpr uint16_t kInvalidAccessCode = 0x0C;
constexpr uint16_t kInvalidDrive = 0x0F;
constexpr uint16_t kRemovingCurrentFolder = 0x10;
constexpr uint16_t kNotSameDevice = 0x11;
constexpr uint16_t kNoMoreFiles = 0x12;
constexpr uint16_t kSeekError = 0x19;
constexpr uint16_t kSharingViolation = 0x20;
constexpr uint16_t kLockViolation = 0x21;
constexpr uint16_t kFileExists = 0x50;
constexpr uint16_t kFailOnCriticalError = 0x53;  // INT 24h answered "fail"

}  // namespace pc
