#include "calc/forward.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ForwardIntersection, WorkedExamples) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2, angle1, angle2;
        double xp, yp, tolerance;
    } cases[] = {
        {"base 1-2", 7020153.8, 8526855.4, 7018153.7, 8522105.0, 33.4747, 39.4425, 7017303.5419,
         8524955.0641, 5e-5},
        {"base 2-3", 7018153.7, 8522105.0, 7020153.8, 8517354.6, 39.4425, 33.4747, 7017303.5419,
         8519254.9359, 5e-5},
        {"equilateral", 0, 0, 0, 100, 60, 60, 86.6025, 50, 5e-5},
        {"beyond 360", 0, 0, 0, 100, 420, 420, 86.6025, 50, 5e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForwardIntersection p =
            ComputeForwardIntersection(c.x1, c.y1, c.x2, c.y2, c.angle1, c.angle2);
        EXPECT_NEAR(p.xp, c.xp, c.tolerance);
        EXPECT_NEAR(p.yp, c.yp, c.tolerance);
    }
}

TEST(ForwardIntersection, DegenerateAnglesPropagate) {
    // A zero angle: infinite cotangent, inf/inf.
    ForwardIntersection p =
        ComputeForwardIntersection(7020153.8, 8526855.4, 7018153.7, 8522105.0, 0, 39.4425);
    EXPECT_TRUE(std::isnan(p.xp));
    EXPECT_TRUE(std::isnan(p.yp));
    // Opposite angles: the cotangents cancel exactly.
    p = ComputeForwardIntersection(7020153.8, 8526855.4, 7018153.7, 8522105.0, 33.4747, -33.4747);
    EXPECT_EQ(p.xp, -kInf);
    EXPECT_EQ(p.yp, -kInf);
}

} // namespace
