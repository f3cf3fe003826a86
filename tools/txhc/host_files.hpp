#pragma once
// The tools' Linux file operations: reading a whole file, and writing a file
// through a temporary file in its folder that is renamed into place, so that
// a failure leaves no half-written output. Each returns "" on success, else
// a message that names the file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace txhc {

std::string ReadHostFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

// Writes the bytes to `path`, replacing a file there, with these permission
// bits (or the default ones for a new file when none are given).
std::string WriteHostFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                          std::optional<mode_t> mode);

// True when both paths name the same file (an existing file through links,
// otherwise by canonical path).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace txhc
