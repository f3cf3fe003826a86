// The manual binder (txmanual) over any manual source. Source that it takes
// must give manual data that TXDOCS's layout reads back: a trailer at the
// end naming as many pages as the source has, each record inside the data.
#include "fuzz/support/check.hpp"
#include "programs/manual/manual_layout.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "tools/txmanual/manual_image.hpp"
#include "tools/txmanual/manual_source.hpp"

namespace {

constexpr size_t kProgramSize = 100;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txmanual::ManualSource manual;
  if (!txmanual::ParseManualSource(txfuzz::AsText({data, size}), manual).empty()) return 0;
  std::vector<txmanual::StoredPage> pages;
  if (!txmanual::EncodePages(manual, pages).empty()) return 0;
  std::vector<uint8_t> bytes = txmanual::ManualData(kProgramSize, txmanual::CentredTitle(manual.title),
                                                    manual.document, pages);
  txfuzz::Check(bytes.size() >= static_cast<size_t>(manual::kTrailerSize), "room for the trailer");
  std::span<const uint8_t> all(bytes);
  manual::ManualTrailer trailer = manual::ReadTrailer(all.last(manual::kTrailerSize));
  txfuzz::Check(trailer.pageCount == pages.size(), "the trailer counts every page");
  const uint64_t fileSize = kProgramSize + bytes.size();
  for (size_t p = 0; p < pages.size(); ++p) {
    uint64_t at = trailer.indexPosition - 1 + p * manual::kPageEntrySize;  // positions count from 1
    txfuzz::Check(at >= kProgramSize && at + manual::kPageEntrySize <= fileSize, "the index entry lies in the data");
    manual::PageEntry entry = manual::ReadPageEntry(all.subspan(at - kProgramSize, manual::kPageEntrySize));
    txfuzz::Check(entry.position >= kProgramSize + 1 && entry.position - 1 + entry.length <= fileSize,
          "the page record lies in the data");
    txfuzz::Check(entry.lineCount == pages[p].size(), "the page's lines are counted");
  }
  return 0;
}
