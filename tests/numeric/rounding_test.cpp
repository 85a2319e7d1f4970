// Rounding to the nearest integer.
#include "numeric/rounding.h"

#include <gtest/gtest.h>

namespace {

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(nint(43.5), 44);
  EXPECT_EQ(nint(42.5), 42);
  EXPECT_EQ(nint(-2.5), -2);
  EXPECT_EQ(nint(-2.6), -3);
  EXPECT_EQ(nint(7.49), 7);
}

}  // namespace
