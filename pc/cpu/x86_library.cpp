/*
 * Fills a table of function pointers from the shared library at run time, taking only their types
 * from its header. A failed open or symbol lookup becomes a MachineFault that carries the reason.
 */
#include "pc/cpu/x86_library.hpp"

#include <dlfcn.h>

#include <string>

#include "pc/core/events.hpp"

namespace pc {

namespace {

constexpr const char* kLibraryFile = "libunicorn.so.2";

// Function is deduced from the table's field, so the cast follows that field's type; a name paired
// with the wrong field would still compile.
template <typename Function>
void bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function) throw MachineFault(std::string("x86 processor: ") + kLibraryFile + " has no " + name);
}

X86Library load() {
  // The handle is never closed, which keeps the pointers bound below valid.
  void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (!library) throw MachineFault(std::string("x86 processor: cannot load ") + kLibraryFile + ": " + dlerror());
  X86Library x86{};
  bind(library, "uc_open", x86.open);
  bind(library, "uc_close", x86.close);
  bind(library, "uc_strerror", x86.strerror);
  bind(library, "uc_ctl", x86.ctl);
  bind(library, "uc_mem_map_ptr", x86.memMapPtr);
  bind(library, "uc_hook_add", x86.hookAdd);
  bind(library, "uc_reg_read", x86.regRead);
  bind(library, "uc_reg_write", x86.regWrite);
  bind(library, "uc_reg_read_batch", x86.regReadBatch);
  bind(library, "uc_reg_write_batch", x86.regWriteBatch);
  bind(library, "uc_emu_start", x86.emuStart);
  bind(library, "uc_emu_stop", x86.emuStop);
  bind(library, "uc_context_alloc", x86.contextAlloc);
  bind(library, "uc_context_save", x86.contextSave);
  bind(library, "uc_context_restore", x86.contextRestore);
  bind(library, "uc_context_free", x86.contextFree);
  return x86;
}

}  // namespace

const X86Library& x86Library() {
  // If load() throws, the static stays uninitialised and the next call tries again.
  static const X86Library library = load();
  return library;
}

}  // namespace pc
