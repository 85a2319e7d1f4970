// Text helpers and number formats.
#include "format/text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTest, Trimming) {
  EXPECT_EQ(trimLeading("\t\n  a b  "), "a b  ");
  EXPECT_EQ(trimTrailing("  a b \t "), "  a b");
  EXPECT_EQ(trimLeading(""), "");
  EXPECT_EQ(trimTrailing(" \t"), "");
}

TEST(TextTest, IntegerText) {
  EXPECT_TRUE(isIntegerText("12345"));
  // A lone minus sign counts as integer text, so textToInteger must also accept it; it yields 0
  // below.
  EXPECT_TRUE(isIntegerText("-"));
  EXPECT_TRUE(isIntegerText("-1234"));
  // Six digits are refused while five pass; no case here tries a sign followed by five digits.
  EXPECT_FALSE(isIntegerText("123456"));
  EXPECT_FALSE(isIntegerText(""));
  EXPECT_FALSE(isIntegerText("1-2"));
  EXPECT_FALSE(isIntegerText("+1"));
  EXPECT_EQ(textToInteger("-"), 0);
  EXPECT_EQ(textToInteger("-0042"), -42);
  // 99999 exceeds 32767, so the result needs more than 16 bits.
  EXPECT_EQ(textToInteger("99999"), 99999);
}

TEST(TextTest, RealText) {
  EXPECT_TRUE(isRealText("-.5"));
  EXPECT_TRUE(isRealText("."));
  EXPECT_FALSE(isRealText("1.2.3"));
  EXPECT_FALSE(isRealText("1-2"));
  EXPECT_FALSE(isRealText("1e3"));
  EXPECT_FALSE(isRealText(""));
  EXPECT_DOUBLE_EQ(textToReal("0012.500"), 12.5);
  // Equality treats -0.0 and 0.0 as equal, so either sign of zero passes.
  EXPECT_EQ(textToReal("-0"), 0.0);
  EXPECT_EQ(textToReal("-."), 0.0);
  EXPECT_EQ(textToReal("5."), 5.0);
  EXPECT_DOUBLE_EQ(textToReal("-12.25"), -12.25);
}

TEST(TextTest, NumberFormats) {
  EXPECT_EQ(formatReal(12.5, 10, 5), "  12.50000");
  // The width is a minimum: these 12 characters overrun 10 and are kept whole, not cut.
  EXPECT_EQ(formatReal(123456.789, 10, 5), "123456.78900");
  EXPECT_EQ(formatReal(2, 5, 2), " 2.00");
  EXPECT_EQ(formatInteger(7, 3), "  7");
  EXPECT_EQ(formatInteger(-12), "-12");
}

}  // namespace
