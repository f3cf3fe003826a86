/*
 * Makes DOS file calls whose failures come back as numbers instead of as questions to the user.
 * File names and data share one transfer area, so a name lies there only until the next transfer.
 * Every file call runs inside call(), which combines DOS's own result with what the INT 24h
 * handler recorded. That handler has to be installed before the file work and taken out after it.
 */
#include "programs/manual/dos_services.hpp"

#include <algorithm>

#include "helpfile/file_errors.hpp"
#include "screen/program.hpp"

namespace manual {

namespace {

constexpr uint8_t kCriticalError = 0x24;
constexpr uint8_t kIgnore = 0;
// Not counting the NUL, for which putName allows one byte more.
constexpr size_t kMaxFileName = 64;

}  // namespace

DosServices::DosServices(pc::Machine& machine, DosArea area) : machine_(machine), calls_(machine), area_(area) {}

// Must not run twice without a restore between, or the handler would be saved as its own
// predecessor. The handler refers to this object, which therefore has to outlive it.
void DosServices::installCriticalHandler() {
  previousHandler_ = screen::GetVector(machine_, kCriticalError);
  machine_.place(area_.criticalHandler, "TXDOCS critical-error handler", [this](pc::Regs& r) {
    // On INT 24h DOS passes the error code in the low byte of DI.
    critical_ = helpfile::CriticalErrorNumber(r.di & 0xFF);
    r.setAl(kIgnore);
  });
  screen::SetVector(machine_, kCriticalError, area_.criticalHandler);
  installed_ = true;
}

void DosServices::restoreCriticalHandler() {
  // Without an installed handler previousHandler_ holds no vector worth putting back.
  if (!installed_) return;
  // The vector goes back first, so that INT 24h never points at code already removed.
  screen::SetVector(machine_, kCriticalError, previousHandler_);
  uint32_t at = area_.criticalHandler.linear();
  machine_.removeCodeIn(at, at + 1);
  installed_ = false;
}

// One DOS call: its error number, the critical error's when one was ignored.
int16_t DosServices::call(const std::function<uint16_t()>& dosCall) {
  // Cleared so that an error of an earlier call is not reported for this one.
  critical_ = 0;
  uint16_t code = dosCall();
  // The critical error comes first, because an ignored one can leave DOS reporting success.
  return critical_ != 0 ? critical_ : code != 0 ? helpfile::FileErrorNumber(code) : 0;
}

bool DosServices::putName(std::string_view name, int16_t& error) {
  // A name of 64 characters passes; one of 65 is refused before DOS is called.
  if (name.empty() || name.size() > kMaxFileName) {
    error = helpfile::FileErrorNumber(helpfile::kBadFileName);
    return false;
  }
  calls_.putName(area_.transfer, name, kMaxFileName + 1);
  return true;
}

int16_t DosServices::openForReading(std::string_view name, int16_t& error) {
  uint16_t handle = 0;
  if (!putName(name, error)) return kNoHandle;
  error = call([&] { return calls_.open(area_.transfer, screen::kReadAccess, handle); });
  return error == 0 ? static_cast<int16_t>(handle) : kNoHandle;
}

int16_t DosServices::create(std::string_view name, int16_t& error) {
  uint16_t handle = 0;
  if (!putName(name, error)) return kNoHandle;
  error = call([&] { return calls_.create(area_.transfer, screen::kNormalFile, handle); });
  return error == 0 ? static_cast<int16_t>(handle) : kNoHandle;
}

uint32_t DosServices::length(int16_t handle, int16_t& error) {
  uint32_t end = 0;
  // Moving 0 bytes from the end yields the length, but leaves the file position there, so a caller
  // must seek before it reads.
  error = call([&] { return calls_.seek(static_cast<uint16_t>(handle), screen::kFromEnd, 0, end); });
  return error == 0 ? end : 0;
}

void DosServices::seek(int16_t handle, uint32_t position, int16_t& error) {
  uint32_t reached = 0;
  error = call([&] { return calls_.seek(static_cast<uint16_t>(handle), screen::kFromStart, position, reached); });
}

uint16_t DosServices::read(int16_t handle, std::span<uint8_t> into, int16_t& error) {
  size_t done = 0;
  error = 0;
  while (done < into.size()) {
    // With a transfer area of 512 bytes, a request for 1200 is read as 512, 512 and 176.
    uint16_t piece = static_cast<uint16_t>(std::min<size_t>(into.size() - done, area_.transferSize));
    uint16_t got = 0;
    error = call([&] { return calls_.read(static_cast<uint16_t>(handle), area_.transfer, piece, got); });
    if (error != 0) break;
    machine_.memory().read(area_.transfer.seg, area_.transfer.off, into.subspan(done, got));
    done += got;
    // Fewer bytes than asked for mean the end of the file; the rest of into keeps what the caller
    // put there.
    if (got < piece) break;
  }
  return static_cast<uint16_t>(done);
}

bool DosServices::write(int16_t handle, std::span<const uint8_t> bytes) {
  if (handle == kNoHandle) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    uint16_t piece = static_cast<uint16_t>(std::min<size_t>(bytes.size() - done, area_.transferSize));
    machine_.memory().write(area_.transfer.seg, area_.transfer.off, bytes.subspan(done, piece));
    uint16_t written = 0;
    // DOS can write too little, as on a full disk, without reporting an error, so the count is
    // compared too.
    if (call([&] { return calls_.write(static_cast<uint16_t>(handle), area_.transfer, piece, written); }) != 0 ||
        written != piece) {
      return false;
    }
    done += piece;
  }
  return true;
}

void DosServices::close(int16_t handle) {
  if (handle == kNoHandle) return;
  call([&] { return calls_.close(static_cast<uint16_t>(handle)); });
}

}  // namespace manual
