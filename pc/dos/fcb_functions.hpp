#pragma once
// The file functions that take a file control block (FCB) at DS:DX, normal
// or extended (FFh first, the normal FCB at +7): open 0Fh, close 10h, search
// 11h/12h, delete 13h, sequential read 14h and write 15h, create 16h, rename
// 17h, random read 21h and write 22h, size 23h, set random record 24h and
// random block read 27h and write 28h. Each goes through the handle
// functions (the search through 4Eh/4Fh in a DTA of DOS's own): the file is opened by
// the FCB's name in the current folder of its drive for the one call and
// closed again, so that an FCB a program never closes holds nothing open.
// AL returns 00h, or FFh (the file is not there or cannot be opened); the
// transfers 01h at the end of the file, 02h when the DTA's segment is too
// small, 03h for a last record cut short (filled up with zeros).
#include "pc/core/regs.hpp"

namespace pc {

struct Kernel;

void fcbOpen(Kernel& k, Regs& r);               // 0Fh
void fcbClose(Kernel& k, Regs& r);              // 10h
void fcbFindFirst(Kernel& k, Regs& r);          // 11h: the entry found goes to the DTA
void fcbFindNext(Kernel& k, Regs& r);           // 12h
void fcbDelete(Kernel& k, Regs& r);             // 13h
void fcbReadSequential(Kernel& k, Regs& r);     // 14h
void fcbWriteSequential(Kernel& k, Regs& r);    // 15h
void fcbCreate(Kernel& k, Regs& r);             // 16h
void fcbRename(Kernel& k, Regs& r);             // 17h
void fcbReadRandom(Kernel& k, Regs& r);         // 21h
void fcbWriteRandom(Kernel& k, Regs& r);        // 22h
void fcbSize(Kernel& k, Regs& r);               // 23h
void fcbSetRandomRecord(Kernel& k, Regs& r);    // 24h
void fcbReadRandomBlock(Kernel& k, Regs& r);    // 27h: CX records, CX returns those read
void fcbWriteRandomBlock(Kernel& k, Regs& r);   // 28h: CX records; CX 0 sets the file's size

}  // namespace pc
