#pragma once
// The manual in TXDOCS's own program file: OpenManual reads the trailer and
// the page index, LoadPage reads one page record into a slot of the PageStore.
#include <cstdint>
#include <string>
#include <vector>

#include "programs/manual/dos_services.hpp"
#include "programs/manual/manual_layout.hpp"
#include "programs/manual/page_store.hpp"

namespace manual {

// The file the viewer reads when DOS gives no program path (before DOS 3).
constexpr const char* kFallbackFileName = "TXDOCS.EXE";

enum class ManualStatus {
  Ready,
  CannotOpen,  // the file could not be opened
  CannotRead,  // its trailer or index could not be read
  TooShort,    // shorter than a trailer
  NoManual,    // its trailer and index describe no manual inside the file
};

class Manual {
 public:
  explicit Manual(DosServices& dos) : dos_(dos) {}
  Manual(const Manual&) = delete;
  Manual& operator=(const Manual&) = delete;

  // Opens the program file (programPath, or the fallback name when it is
  // empty) for reading and reads its trailer and page index. The file stays
  // open until close(), which the program calls before it ends.
  ManualStatus OpenManual(const std::string& programPath);
  // Fills lines 1 to 63 of the slot with page n (1 to pageCount()); the
  // separator line is left alone. A short read leaves the rest blank.
  void LoadPage(int n, int slot, PageStore& store);
  void close();

  const std::string& fileName() const { return fileName_; }
  int16_t error() const { return error_; }  // the DOS error behind CannotOpen or CannotRead
  const std::string& title() const { return trailer_.title; }
  int pageCount() const { return static_cast<int>(index_.size()); }
  const PageEntry& page(int n) const { return index_[static_cast<size_t>(n - 1)]; }

 private:
  ManualStatus readTrailer(uint32_t fileLength);
  ManualStatus readIndex(uint32_t fileLength);
  bool readAt(uint32_t position, std::vector<uint8_t>& bytes);

  DosServices& dos_;
  int16_t handle_ = kNoHandle;
  std::string fileName_;
  int16_t error_ = 0;
  ManualTrailer trailer_;
  std::vector<PageEntry> index_;
};

}  // namespace manual
