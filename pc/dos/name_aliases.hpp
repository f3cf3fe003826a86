#pragma once
// The names a DOS program sees in a host folder. Every host name is seen
// under one 8.3 name: a name that already keeps the rule, in upper case;
// any other under an alias NAME~N.EXT made from its first characters
// (blanks and dots left out, characters DOS refuses as '_'), its
// extension the first three characters after its last dot. N counts from 1
// for each alias stem, host names taken in byte order, and skips every name
// already seen, so no two names of a folder are seen alike and the same
// folder gives the same aliases on every run and listing. Of two 8.3 names
// that differ only in case, the one spelled in upper case (else the first)
// keeps the name and the other is given an alias.
#include <string>
#include <vector>

namespace pc {

struct SeenName {
  std::string hostName;  // "long file name.txt"
  std::string dosName;   // "LONGFI~1.TXT"
};

// The names of one folder ("." and ".." not among them) as DOS sees them,
// in the byte order of their host names.
std::vector<SeenName> seenNames(std::vector<std::string> hostNames);

// The name a program that asks for `component` means: DOS upper case, and a
// name longer than 8.3 cut to 8 characters and an extension of 3
// ("longfilename.text" is LONGFILE.TEX).
std::string askedName(const std::string& component);

}  // namespace pc
