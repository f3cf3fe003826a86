#pragma once
// TXLIB run headless from key scripts: its screen after a script (--dump),
// and how many keys a second its viewing loop takes.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace txbench {

// Runs a program to its end with its output thrown away; the wall time.
std::chrono::steady_clock::duration RunQuietly(const std::vector<std::string>& argv,
                                               const std::filesystem::path& folder);

// The emulated screen after a key script: 2000 cells, each its character
// (UTF-8) and its attribute (two hex digits); empty when there is no dump.
std::vector<std::string> ScreenAfter(const std::string& viewer, const std::string& keys,
                                     const std::filesystem::path& folder);

// Cells that differ between two screens; -1 when either is missing.
int CellsChanged(const std::vector<std::string>& before, const std::vector<std::string>& after);

// Keys per second through the viewer routine: a long script less an empty one.
double HeadlessKeysPerSecond(const std::string& viewer, const std::filesystem::path& folder, int runs);

// Milliseconds from `txdos PROGRAM` started until it ended, for a tiny .COM
// that only exits; one figure a run.
std::vector<double> TxdosProgramStartUpMs(const std::string& txdos, const std::filesystem::path& folder, int runs);

}  // namespace txbench
