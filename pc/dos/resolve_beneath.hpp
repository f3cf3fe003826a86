#pragma once
// Opening a path below a folder held open, so that the path can never lead
// out of it: symbolic links are followed only while they stay below the
// folder, ".." never climbs above it, an absolute link leads out. The kernel
// does this itself (openat2 with RESOLVE_BENEATH, Linux 5.6 and later);
// where it cannot, the path is walked one name at a time, no name ever
// followed by the kernel, links read and resolved here.
#include <sys/types.h>

#include <string_view>

#include "pc/dos/host_descriptor.hpp"

namespace pc {

// Opens `relative` ('/'-separated; "" is the folder itself) below the folder
// open as `folder`, with open(2)'s flags and mode. Returns 0 or the host's
// error number: EXDEV when the path leads out of the folder, ELOOP after too
// many links.
int openBeneath(int folder, std::string_view relative, int flags, mode_t mode, Descriptor& opened);

// The walk one name at a time, which openBeneath takes where the kernel has
// no openat2.
int openBeneathStepByStep(int folder, std::string_view relative, int flags, mode_t mode, Descriptor& opened);

// For tests: openBeneath takes the walk one name at a time even where the
// kernel has openat2.
void resolveStepByStep(bool always);

}  // namespace pc
