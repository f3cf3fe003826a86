#pragma once
// The x86 library (Unicorn 2), loaded when the first processor starts to run
// x86 code: a machine that never runs a real DOS program neither maps the
// library nor pays for its memory. It stays loaded for the rest of the run.
#include <unicorn/unicorn.h>

namespace pc {

// The library's functions the processor calls.
struct X86Library {
  decltype(&uc_open) open;
  decltype(&uc_close) close;
  decltype(&uc_strerror) strerror;
  decltype(&uc_ctl) ctl;
  decltype(&uc_mem_map_ptr) memMapPtr;
  decltype(&uc_hook_add) hookAdd;
  decltype(&uc_reg_read) regRead;
  decltype(&uc_reg_write) regWrite;
  decltype(&uc_reg_read_batch) regReadBatch;
  decltype(&uc_reg_write_batch) regWriteBatch;
  decltype(&uc_emu_start) emuStart;
  decltype(&uc_emu_stop) emuStop;
  decltype(&uc_context_alloc) contextAlloc;
  decltype(&uc_context_save) contextSave;
  decltype(&uc_context_restore) contextRestore;
  decltype(&uc_context_free) contextFree;
};

// The library, loaded on the first call; a MachineFault when it cannot be.
const X86Library& x86Library();

}  // namespace pc
