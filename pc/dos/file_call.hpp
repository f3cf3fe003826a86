#pragma once
// One INT 21h file call as the retry loop sees it: where it goes, how it uses
// the drive, and what one attempt at it came to.
#include <cstdint>
#include <optional>
#include <string>

#include "pc/core/function_ref.hpp"
#include "pc/dos/dos.hpp"

namespace pc {

// Where an operation goes: what faults match and what INT 24h is told.
struct Target {
  char drive = 0;
  std::string name;  // upper case, without drive or folder
  bool characterDevice = false;
};

// What one attempt at an operation came to.
struct Outcome {
  enum class Kind : uint8_t { Done, Error, Critical };
  Kind kind = Kind::Done;
  uint16_t code = 0;      // DOS error, or the critical error code
  uint16_t extended = 0;  // what function 59h reports, when not the usual

  static Outcome done() { return {}; }
  static Outcome error(uint16_t code, uint16_t extended = 0) { return {Kind::Error, code, extended}; }
  static Outcome critical(uint16_t code, uint16_t extended = 0) { return {Kind::Critical, code, extended}; }
};

// How an operation uses its file: the faults that match it, whether it goes
// to the drive and whether it changes what is on the drive.
struct Usage {
  std::optional<FileOp> fault;
  bool touchesDrive;
  bool changesDrive;
};

inline const Usage kCreating{FileOp::Create, true, true};
inline const Usage kOpening{FileOp::Open, true, false};
inline const Usage kClosing{FileOp::Close, false, false};
inline const Usage kReading{FileOp::Read, true, false};
inline const Usage kWriting{FileOp::Write, true, true};
inline const Usage kSeeking{FileOp::Seek, false, false};
inline const Usage kRemoving{std::nullopt, true, true};
inline const Usage kInspecting{std::nullopt, true, false};
inline const Usage kChanging{std::nullopt, true, true};
inline const Usage kAsking{std::nullopt, false, false};

// One attempt at an operation; the retry loop calls it as often as it retries.
using Attempt = FunctionRef<Outcome()>;

}  // namespace pc
