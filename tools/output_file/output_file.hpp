#pragma once
// Writing a tool's OUTPUT, by what OUTPUT is:
//  - no file yet, or a regular file: the bytes go to a temporary file in its
//    folder that is renamed over it once complete, so that a failure or a
//    signal leaves the earlier file as it was and nothing beside it;
//  - a symbolic link: the same for the file it leads to, which is replaced in
//    its own folder; the link stays a link (one that leads to no file is
//    refused);
//  - a device or a FIFO (/dev/null, /dev/stdout, a named pipe): opened and
//    written directly, never replaced;
//  - a folder: refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace txoutput {

// Called first by every tool. Under a file-size limit (ulimit -f) the kernel
// would end the tool with SIGXFSZ at the write that passes it, with no word
// said and its temporary file left behind; ignored, that write fails with
// EFBIG and is reported as any other failed write ("File too large").
void FailWritesPastTheFileSizeLimit();

// Returns "" on success, else a message that names the file. A replaced or
// new file gets these permission bits, or the default ones of a new file
// (0666 less the umask) when none are given.
std::string WriteOutputFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                            std::optional<mode_t> mode);

}  // namespace txoutput
