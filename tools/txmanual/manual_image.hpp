#pragma once
// The bytes that bind a manual to the TXDOCS program: the page records, the
// page index and the trailer, with positions counted from 1 in the final
// file, that is behind a program image of a given size.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/txmanual/manual_source.hpp"

namespace txmanual {

// One page as stored: the stored bytes of each line, empty for an empty line.
using StoredPage = std::vector<std::string>;

// The title centred in its 35 characters.
std::string CentredTitle(const std::string& title);

// The pages in the stored-text encoding; empty on success, otherwise
// "page P, line L: ..." for a line that has no stored form.
std::string EncodePages(const ManualSource& manual, std::vector<StoredPage>& pages);

// What follows a program image of programSize bytes. The title is stored as
// given (cut or padded to 35 characters).
std::vector<uint8_t> ManualData(size_t programSize, const std::string& title, const std::string& document,
                                const std::vector<StoredPage>& pages);

}  // namespace txmanual
