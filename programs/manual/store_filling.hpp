#pragma once
// Keeping the page under the pager's top line and the page after it in the
// PageStore, copying a slot instead of reading a page again where it can.
#include <functional>

#include "programs/manual/page_store.hpp"

namespace manual {

// Reads page n into a slot of the store.
using PageLoader = std::function<void(int page, int slot)>;

// Virtual lines number the manual at 64 lines a page; the pager's view
// starts after line top. Makes the store hold the page h of line top + 1 in
// slot 1 and page h + 1 in slot 2 (h at most pageCount - 1; a one-page
// manual holds its page in slot 1 and nothing in slot 2) and returns the
// virtual line number just before line 1 of the store.
int FillStore(PageStore& store, int top, int pageCount, const PageLoader& load);

}  // namespace manual
