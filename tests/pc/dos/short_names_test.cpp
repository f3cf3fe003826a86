// The 8.3 rule that the directory listing, the bound programs' name field
// and txview all keep.
#include <gtest/gtest.h>

#include "pc/dos/short_names.hpp"

namespace {

TEST(ShortNames, KeepTheEightThreeRule) {
  struct Case {
    const char* name;
    const char* base;  // null: not a DOS name
    const char* extension;
  };
  const Case cases[] = {
      {"TXDOCS.EXE", "TXDOCS", "EXE"}, {"readme", "readme", ""},   {"12345678.ABC", "12345678", "ABC"},
      {"{a}~1.$$$", "{a}~1", "$$$"},   {"123456789", nullptr, ""}, {"NAME.EXES", nullptr, ""},
      {"NAME.", nullptr, ""},          {".EXE", nullptr, ""},      {"A.B.C", nullptr, ""},
      {"MY FILE", nullptr, ""},        {"A+B", nullptr, ""},       {"", nullptr, ""},
      {"\xC4.TXT", nullptr, ""},
  };
  for (const Case& c : cases) {
    std::optional<pc::ShortName> parts = pc::splitShortName(c.name);
    EXPECT_EQ(parts.has_value(), c.base != nullptr) << c.name;
    EXPECT_EQ(pc::isShortName(c.name), c.base != nullptr) << c.name;
    if (parts && c.base) {
      EXPECT_EQ(parts->name, c.base);
      EXPECT_EQ(parts->extension, c.extension);
    }
  }
}

}  // namespace
