#pragma once
// Reading an open help file as the help-file fuzz target does: each screen
// with its record, name, composed lines and link texts, checking what must
// hold whatever the file's bytes (a broken rule stops the process). Screens
// may share one record and slots one link: each record and each link is
// read once, since reading it again reads the same bytes again; otherwise
// the work of one input would grow as its screens times its links.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "fuzz/support/check.hpp"
#include "helpfile/dos_files.hpp"
#include "helpfile/records.hpp"

namespace txfuzz {

class HelpReading {
 public:
  HelpReading(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header)
      : files_(files), handle_(handle), header_(header) {}

  // Screen n (from 1), unless its record and name were read already.
  void Screen(int n);

 private:
  const std::string& LinkText(uint16_t linkNo);

  helpfile::DosFiles& files_;
  int16_t handle_;
  helpfile::FileHeader header_;
  std::set<std::tuple<uint32_t, uint32_t, uint16_t>> screensRead_;  // record, name and its length
  std::map<uint16_t, std::string> linkTexts_;
};

}  // namespace txfuzz
