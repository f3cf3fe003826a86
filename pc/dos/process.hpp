#pragma once
// Programs in DOS: loading one into the arena (environment, PSP, code and
// data), the current PSP and DTA, and the end of a program, by termination
// or by staying resident.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/dos/arena.hpp"
#include "pc/dos/filesystem.hpp"
#include "pc/dos/program.hpp"

namespace pc {

// The two FCBs of a PSP as EXEC copies them in: 16 bytes for 5Ch, 16 for 6Ch.
constexpr size_t kPspFcbSize = 16;
using PspFcbs = std::array<uint8_t, 2 * kPspFcbSize>;

// Thrown by the terminating services (INT 20h, 27h; functions 00h, 31h, 4Ch)
// and caught only by Processes::run, which ends the innermost program.
// Deliberately not a std::exception: nobody else may catch it by accident.
struct Termination {
  uint8_t exitCode = 0;
  bool stayResident = false;
  uint16_t keepParagraphs = 0;
};

class Processes {
 public:
  Processes(Machine& machine, Arena& arena, FileSystem& files);

  // Loads and runs the program; returns its exit code, or -8 (not enough
  // memory) when it cannot be loaded or cannot start now. Its environment
  // starts with the strings given (each ending in a NUL, then an empty one),
  // or else with a copy of its parent's strings (the master environment's
  // for the first). Its PSP's FCBs at 5Ch and 6Ch are the 16 bytes each given
  // (EXEC's parameter block points to them), or else the tail's first two
  // names parsed.
  int run(std::shared_ptr<Program> program, const std::string& dosPath, const std::string& tail,
          const std::optional<std::string>& environment = std::nullopt,
          const std::optional<PspFcbs>& fcbs = std::nullopt);
  [[noreturn]] void terminate(uint8_t exitCode);
  [[noreturn]] void stayResident(uint8_t exitCode, uint16_t keepParagraphs);
  bool lastRunStayedResident() const { return lastStayedResident_; }
  // Function 4Dh: AH 0 for a program that ended, 3 for one that stayed resident; AL its code.
  uint16_t lastReturnCode() const { return lastReturnCode_; }

  uint16_t current() const { return current_; }
  void setCurrent(uint16_t psp) { current_ = psp; }
  FarPtr dta() const { return dta_; }
  void setDta(FarPtr dta) { dta_ = dta; }
  std::string currentProgramName() const;
  // Owner of memory allocated by the current program (DOS itself when none runs).
  uint16_t allocationOwner() const;

 private:
  struct Caller {  // what the parent had when the program started
    uint16_t psp;
    FarPtr dta;
    CpuStack stack;
  };
  bool load(const Program& program, const std::string& dosPath, const std::string& tail,
            const std::optional<std::string>& strings, const std::optional<PspFcbs>& fcbs, ProcessInfo& info);
  std::string environment(const std::string& dosPath, const std::optional<std::string>& strings) const;
  void buildPsp(const ProcessInfo& info, uint16_t blockParagraphs, uint16_t parent,
                const std::optional<PspFcbs>& fcbs);
  void restoreVectors(uint16_t psp);
  void unload(uint16_t psp);
  void keepResident(uint16_t psp, uint16_t keepParagraphs);
  void forgetRemovedResidents();

  Machine& machine_;
  Arena& arena_;
  FileSystem& files_;
  uint16_t current_ = 0;
  FarPtr dta_;
  int running_ = 0;
  bool lastStayedResident_ = false;
  uint16_t lastReturnCode_ = 0;
  std::map<uint16_t, std::shared_ptr<Program>> byPsp_;
  // Resident programs by PSP, kept alive while their memory (and with it the
  // handlers placed there) is theirs.
  std::map<uint16_t, std::shared_ptr<Program>> resident_;
};

}  // namespace pc
