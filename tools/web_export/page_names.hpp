#pragma once
// The file names of a site's pages: each screen's name in lower case, made
// safe for a URL (letters, digits, '-' and '_'; every other run of
// characters one '-'), with -2, -3 ... for the second and later screens that
// come to the same name. "index" is the site's own first page.
#include <string>
#include <vector>

namespace webexport {

// One stem per screen name, in the same order, each different from the others.
std::vector<std::string> PageStems(const std::vector<std::string>& screenNames);

}  // namespace webexport
