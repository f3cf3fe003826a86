#pragma once
// The 8.3 rule: a name DOS can hold in a directory entry is 1 to 8 name
// characters and, after a dot, 0 to 3 more for its extension (a dot with no
// extension is not a name). Name characters are letters of either case,
// digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~.
#include <cstddef>
#include <optional>
#include <string_view>

namespace pc {

constexpr size_t kNameLength = 8;
constexpr size_t kExtensionLength = 3;

struct ShortName {
  std::string_view name;       // 1 to 8 characters
  std::string_view extension;  // 0 to 3 characters
};

bool isNameCharacter(char c);

// The two parts of a name that keeps the rule; nothing for any other.
std::optional<ShortName> splitShortName(std::string_view fileName);

inline bool isShortName(std::string_view fileName) { return splitShortName(fileName).has_value(); }

}  // namespace pc
