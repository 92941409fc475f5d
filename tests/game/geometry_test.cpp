#include "game/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Geometry, Distance) {
    EXPECT_EQ(distance_2d(7, -3, 7, -3), 0.0);
    EXPECT_EQ(distance_2d(0, 0, 3, 4), 5.0);
    EXPECT_EQ(distance_2d(3, 4, 0, 0), 5.0);
    EXPECT_EQ(distance_3d(0, 0, 0, 2, 3, 6), 7.0);
    EXPECT_EQ(dot_3d(1, 2, 3, 4, -5, 6), 12.0);
}

TEST(Geometry, AngleIsCountedCounterClockwiseOnTheScreen) {
    struct Case {
        const char* name;
        double to_y, to_x;
        double expected;
    };
    // From (y 100, x 100); screen y grows downward.
    const Case cases[] = {
        {"right", 100, 200, 0.0},
        {"up", 0, 100, 1.5707963267948966},
        {"left", 100, 0, 3.141592653589793},
        {"down", 200, 100, 4.7123889803846835},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(angle_between(100, 100, c.to_y, c.to_x), c.expected);
    }
}

TEST(Geometry, StraightLeftLiesJustAboveTheGamesPi) {
    double left = angle_between(0, 10, 0, 0);
    EXPECT_GT(left, GamePi);
    EXPECT_LT(left - GamePi, 1e-14);
}

TEST(Geometry, ATinyNegativeAngleComesOutAsTheGamesTwoPi) {
    // A target a hair below straight right: atan2 gives about -1e-17, too small to show in the sum.
    double a = angle_between(0, 0, 1e-17, 1);
    EXPECT_EQ(a, GameTwoPi);
}

}  // namespace
