#pragma once
// The tools' Linux file reading (writing: tools/output_file): a whole file
// read at once, and whether two paths name the same file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace txhc {

// The bytes of a regular file; returns "" on success, else a message that
// names the file.
std::string ReadHostFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

// True when both paths name the same file (an existing file through links,
// otherwise by canonical path).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace txhc
