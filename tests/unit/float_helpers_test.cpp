#include <gtest/gtest.h>

#include <cmath>

#include "game/game.h"

TEST(FloatHelpers, DistIsRootOfSumOfSquares) {
    EXPECT_EQ(fDist(3.0f, 4.0f), 5.0f);
    EXPECT_EQ(fDist(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(fDist(-3.0f, 4.0f), fDist(3.0f, 4.0f));
    EXPECT_EQ(fDist(3.0f, -4.0f), 5.0f);
    // Squares in double: a float sum would overflow to infinity.
    EXPECT_EQ(fDist(3e30f, 4e30f), 5e30f);
}

TEST(FloatHelpers, MinAndMaxOnTiesReturnSecondAndFirst) {
    // Signed zeros compare equal, so they show which argument came back.
    EXPECT_TRUE(std::signbit(fMin(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(fMin(-0.0f, 0.0f)));
    EXPECT_FALSE(std::signbit(fMax(0.0f, -0.0f)));
    EXPECT_TRUE(std::signbit(fMax(-0.0f, 0.0f)));
    EXPECT_EQ(fMin(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(fMin(2.0f, 1.0f), 1.0f);
    EXPECT_EQ(fMax(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(fMax(2.0f, 1.0f), 2.0f);
}
