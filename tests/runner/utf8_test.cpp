/*
 * Table tests for the UTF-16 to UTF-8 conversion, the UTF-8 check and the reading of command line
 * arguments. They share one rule: text that is not valid comes back as an empty string, not
 * repaired or cut short.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/win_layer.h"

namespace {

struct Utf16Case {
  const char* name;
  std::u16string in;
  std::string out;
};

TEST(Utf16ToUtf8, Table) {
  // The embedded nul case gives its length, since a plain literal would end at the nul. In "lone
  // high" the valid "a" is dropped along with the surrogate.
  const Utf16Case cases[] = {
      {"empty", u"", ""},
      {"ascii", u"abc", "abc"},
      {"two-byte", u"\u00e9", "\xc3\xa9"},
      {"three-byte", u"\u4f1a\u8bae", "\xe4\xbc\x9a\xe8\xae\xae"},
      {"surrogate pair", u"\U0001F600", "\xf0\x9f\x98\x80"},
      {"highest", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
      {"embedded nul", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"lone high", u"a\xD83D", ""},
      {"lone low", u"\xDE00z", ""},
      {"high then text", u"\xD83Dz", ""},
      {"reversed pair", u"\xDE00\xD83D", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(nvwin::utf16ToUtf8(c.in), c.out) << c.name;
}

struct Utf8Case {
  const char* name;
  std::string in;
  bool valid;
};

TEST(Utf8OrEmpty, Table) {
  // The overlong forms spell a slash in more bytes than it needs: c0 af carries the bits of 2f.
  const Utf8Case cases[] = {
      {"empty", "", true},
      {"ascii", "--flag=1", true},
      {"cjk", "\xe4\xbc\x9a\xe8\xae\xae", true},
      {"four-byte", "\xf0\x9f\x98\x80", true},
      {"highest", "\xf4\x8f\xbf\xbf", true},
      {"stray continuation", "\x80", false},
      {"truncated", "\xe4\xbc", false},
      {"overlong slash", "\xc0\xaf", false},
      {"overlong three", "\xe0\x80\xaf", false},
      {"encoded surrogate", "\xed\xa0\x80", false},
      {"above U+10FFFF", "\xf4\x90\x80\x80", false},
      {"invalid lead", "\xff", false},
      {"bad continuation", "\xe4\x41\x9a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(nvwin::utf8OrEmpty(c.in), c.valid ? c.in : std::string()) << c.name;
}

TEST(CommandLine, SkipsTheProgramAndBlanksInvalidArguments) {
  // The byte c3 opens a two-byte sequence that does not continue; its argument stays as an empty
  // entry, so the count is kept.
  char prog[] = "/usr/bin/norvane", ok[] = "x", bad[] = "\xc3";
  char* argv[] = {prog, ok, bad, nullptr};
  EXPECT_EQ(nvwin::commandLineArgumentsUtf8(3, argv), (std::vector<std::string>{"x", ""}));
  EXPECT_TRUE(nvwin::commandLineArgumentsUtf8(1, argv).empty());
}

}  // namespace
