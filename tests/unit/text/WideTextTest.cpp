// Conversions between GUI text and log text, and the locale the library's own
// conversions of typed and pasted text run in.
#include "corvane/text/WideText.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/text/Locale.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>

using testing::ElementsAre;

namespace {

class WideTextTest : public test::LoggedTest {};

TEST_F(WideTextTest, TextBeyondAsciiConvertsBothWays) {
  const std::wstring wide = L"caf\u00e9 \u6f22\u5b57 \U0001F680";
  const std::string utf8 = "caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x9a\x80";
  EXPECT_EQ(cvn::toUtf8(wide), utf8);
  EXPECT_EQ(cvn::toWide(utf8), wide);
  EXPECT_EQ(cvn::toUtf8(static_cast<const wchar_t*>(nullptr)), "");
  EXPECT_TRUE(records().empty());
}

TEST_F(WideTextTest, TextThatCannotBeConvertedIsDroppedWithAWarningInsteadOfThrowing) {
  // A surrogate half, a value past the last code point, and a byte of Latin-1
  // sign-extended into a wide character, as the library's edit box makes them.
  for (wchar_t bad : {static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-23)})
    EXPECT_EQ(cvn::toUtf8(std::wstring(L"ab") + bad + L"c"), "");
  EXPECT_EQ(cvn::toWide("caf\xe9"), L"");
  EXPECT_EQ(cvn::toWide("ok\xf0\x9f"), L"");
  EXPECT_THAT(texts(cvn::Warning),
              ElementsAre("Dropped text that cannot be converted to UTF-8: it holds 0xD800, which is no character",
                          "Dropped text that cannot be converted to UTF-8: it holds 0x110000, which is no character",
                          "Dropped text that cannot be converted to UTF-8: it holds 0xFFFFFFE9, which is no character",
                          "Dropped text that is not UTF-8 (at byte 3)", "Dropped text that is not UTF-8 (at byte 2)"));
}

TEST_F(WideTextTest, TheLocaleConvertsUtf8AndLeavesNumbersAlone) {
  ::setenv("LC_ALL", "fr_FR.UTF-8", 1); // absent here: the fall-back is taken
  ASSERT_TRUE(cvn::useUtf8Locale());
  EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
  wchar_t converted[8] = {};
  EXPECT_EQ(std::mbstowcs(converted, "caf\xc3\xa9", 8), 4u);
  EXPECT_EQ(std::wstring(converted), L"caf\u00e9");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char number[16];
  std::snprintf(number, sizeof number, "%.1f", 1.5);
  EXPECT_STREQ(number, "1.5") << "scripts and logs keep their decimal point";
  EXPECT_TRUE(records().empty());
}

} // namespace
