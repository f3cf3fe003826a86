/*
 * Builds the bytes that follow the program image. EncodePages turns the parsed lines into their
 * stored form, and ManualData lays these out as page records, then the index, then the trailer.
 * The index has a fixed entry size and the trailer comes last, so a reader can work back from the
 * end of the file.
 */
#include "tools/txmanual/manual_image.hpp"

#include <optional>
#include <span>

#include "programs/manual/manual_layout.hpp"
#include "helpfile/text_expansion.hpp"

namespace txmanual {

// A title of 10 characters gets (35 - 10) / 2 = 12 blanks before it and 13 after. A title that is
// too long gets none and is cut; the size test also keeps the unsigned subtraction from wrapping.
std::string CentredTitle(const std::string& title) {
  std::string centred(title.size() < manual::kTitleSize ? (manual::kTitleSize - title.size()) / 2 : 0, ' ');
  centred += title;
  centred.resize(manual::kTitleSize, ' ');
  return centred;
}

// On an error, pages keeps what was encoded so far and should not be used.
std::string EncodePages(const ManualSource& manual, std::vector<StoredPage>& pages) {
  pages.clear();
  for (size_t p = 0; p < manual.pages.size(); ++p) {
    StoredPage& stored = pages.emplace_back();
    for (size_t l = 0; l < manual.pages[p].size(); ++l) {
      std::optional<std::string> bytes = helpfile::EncodeText(manual.pages[p][l]);
      if (!bytes) {
        return "page " + std::to_string(p + 1) + ", line " + std::to_string(l + 1) +
               ": too many characters of code 128 or above to store";
      }
      stored.push_back(std::move(*bytes));
    }
  }
  return {};
}

std::vector<uint8_t> ManualData(size_t programSize, const std::string& title, const std::string& document,
                                const std::vector<StoredPage>& pages) {
  std::vector<uint8_t> data;
  std::vector<manual::PageEntry> index;
  for (const StoredPage& page : pages) {
    manual::PageEntry& e = index.emplace_back();
    // With a program of 1000 bytes the first page is at 1001. Lines of 5 and 0 bytes make a record
    // of 2 + 5 = 7 bytes, so the next page is at 1008.
    e.position = static_cast<uint32_t>(programSize + data.size() + 1);
    e.lineCount = static_cast<uint16_t>(page.size());
    // All line lengths come first and then the texts without separators, so a line is found by
    // adding up the lengths before it.
    for (const std::string& line : page) data.push_back(static_cast<uint8_t>(line.size()));
    for (const std::string& line : page) data.insert(data.end(), line.begin(), line.end());
    e.length = static_cast<uint16_t>(programSize + data.size() + 1 - e.position);
  }
  manual::ManualTrailer trailer;
  trailer.documentName = document;
  trailer.title = title;
  // Taken before the index is appended, so that it points to the first entry.
  trailer.indexPosition = static_cast<uint32_t>(programSize + data.size() + 1);
  trailer.pageCount = static_cast<uint16_t>(pages.size());
  for (const manual::PageEntry& e : index) {
    data.resize(data.size() + manual::kPageEntrySize);
    // The span is made anew after each resize, which may have moved the data.
    manual::WritePageEntry(e, std::span(data).last(manual::kPageEntrySize));
  }
  data.resize(data.size() + manual::kTrailerSize);
  manual::WriteTrailer(trailer, std::span(data).last(manual::kTrailerSize));
  return data;
}

}  // namespace txmanual
