#include "calc/resection.h"

#include "calc/numtext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

struct Inputs {
    double x1, y1, x2, y2, x3, y3, x4, y4, b1, b2, b3;
};

// The window's initial field values.
constexpr Inputs kInitial = {6263553.3, 7619431.7, 6267973.2, 7621353.2, 6266433.2, 7626342.4,
                             6258417.4, 7627814.6, 67.663,    74.995,    92.41};

Resection Compute(const Inputs& in) {
    return ComputeResection(in.x1, in.y1, in.x2, in.y2, in.x3, in.y3, in.x4, in.y4, in.b1, in.b2,
                            in.b3);
}

ResectionQuantities Quantities(const Inputs& in) {
    return ComputeResectionQuantities(in.x1, in.y1, in.x2, in.y2, in.x3, in.y3, in.x4, in.y4, in.b1,
                                      in.b2, in.b3);
}

// The six results as the labels show them, in label order.
std::array<std::string, 6> Shown(const Resection& r) {
    return {FormatFixed(r.xp1), FormatFixed(r.yp1), FormatFixed(r.yp2),
            FormatFixed(r.xp2), FormatFixed(r.yp3), FormatFixed(r.yp4)};
}

Inputs With(Inputs in, double Inputs::*field, double value) {
    in.*field = value;
    return in;
}

TEST(Resection, ShownResults) {
    SetDecimalComma(); // as every window sets it at creation
    Inputs same = kInitial;
    same.x2 = same.x3 = same.x4 = same.x1;
    same.y2 = same.y3 = same.y4 = same.y1;
    const std::array<std::string, 6> nan = {"NAN", "NAN", "NAN", "NAN", "NAN", "NAN"};
    struct Case {
        const char* name;
        Inputs in;
        std::array<std::string, 6> shown;
    } cases[] = {
        {"initial values",
         kInitial,
         {"6267800,7", "7622234,0", "7622234,0", "6272382,2", "7608470,3", "7608470,3"}},
        {"b3 of 115,84",
         With(kInitial, &Inputs::b3, 115.84),
         {"6267800,7", "7622234,0", "7622234,0", "6267801,0", "7622233,2", "7622233,2"}},
        // t3 == t4: a negative numerator over zero.
        {"b3 equal to b2",
         With(kInitial, &Inputs::b3, 74.995),
         {"6267800,7", "7622234,0", "7622234,0", "-INF", "INF", "INF"}},
        {"b1 of 0", With(kInitial, &Inputs::b1, 0), nan},
        {"b2 of 0", With(kInitial, &Inputs::b2, 0), nan},
        {"four equal points", same, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(Compute(c.in)), c.shown);
    }
}

TEST(Resection, QuantitiesOfTheInitialValues) {
    const ResectionQuantities q = Quantities(kInitial);
    EXPECT_NEAR(q.cotan_b1, 0.410884484, 5e-10);
    EXPECT_NEAR(q.cotan_b2, 0.268042727, 5e-10);
    EXPECT_NEAR(q.tan_a1p, 0.659772757, 5e-10);
    EXPECT_NEAR(q.a1_p, 33.415740793, 5e-10);
    EXPECT_NEAR(q.a2_p, 101.078740793, 5e-10);
    EXPECT_NEAR(q.a3_p, 108.410740793, 5e-10);
    EXPECT_NEAR(q.a4_p, 125.825740793, 5e-10);
    EXPECT_NEAR(q.t2, -5.107072251, 5e-10);
    EXPECT_NEAR(q.t3, -3.004230461, 5e-10);
    EXPECT_NEAR(q.t4, -1.385222056, 5e-10);
    EXPECT_NEAR(q.result.xp1, 6267800.7262, 5e-5);
    EXPECT_NEAR(q.result.yp1, 7622234.0361, 5e-5);
    EXPECT_NEAR(q.result.yp2, 7622234.0361, 5e-5);
    EXPECT_NEAR(q.result.xp2, 6272382.1889, 5e-5);
    EXPECT_NEAR(q.result.yp3, 7608470.2665, 5e-5);
    EXPECT_NEAR(q.result.yp4, 7608470.2665, 5e-5);
}

TEST(Resection, DegenerateQuantities) {
    // A zero angle: infinite cotangent, and inf/inf for the direction.
    ResectionQuantities q = Quantities(With(kInitial, &Inputs::b1, 0));
    EXPECT_EQ(q.cotan_b1, INFINITY);
    EXPECT_TRUE(std::isnan(q.tan_a1p));
    // Coincident points: 0/0.
    Inputs same = kInitial;
    same.x2 = same.x3 = same.x4 = same.x1;
    same.y2 = same.y3 = same.y4 = same.y1;
    q = Quantities(same);
    EXPECT_TRUE(std::isnan(q.tan_a1p));
    // Equal b2 and b3: the tangents of lines 3 and 4 coincide exactly.
    q = Quantities(With(kInitial, &Inputs::b3, 74.995));
    EXPECT_EQ(q.t3, q.t4);
}

TEST(Resection, AnglesAreUsedWithoutReduction) {
    // The direction is the principal value plus the angle, never reduced; only
    // tangents enter the coordinates, so a full turn moves P by rounding only.
    struct Case {
        const char* name;
        Inputs in;
        double a2_p, a3_p, a4_p;
    } cases[] = {
        {"b1 beyond 360", With(kInitial, &Inputs::b1, 67.663 + 360), 461.078740793, 108.410740793,
         125.825740793},
        {"b3 negative", With(kInitial, &Inputs::b3, 92.41 - 360), 101.078740793, 108.410740793,
         -234.174259207},
    };
    const Resection initial = Compute(kInitial);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResectionQuantities q = Quantities(c.in);
        EXPECT_NEAR(q.a1_p, 33.415740793, 5e-9);
        EXPECT_NEAR(q.a2_p, c.a2_p, 5e-9);
        EXPECT_NEAR(q.a3_p, c.a3_p, 5e-9);
        EXPECT_NEAR(q.a4_p, c.a4_p, 5e-9);
        EXPECT_NEAR(q.result.xp1, initial.xp1, 1e-3);
        EXPECT_NEAR(q.result.yp1, initial.yp1, 1e-3);
        EXPECT_NEAR(q.result.xp2, initial.xp2, 1e-3);
        EXPECT_NEAR(q.result.yp4, initial.yp4, 1e-3);
    }
}

TEST(Resection, RecoversAKnownPoint) {
    // Known points around P at the directions from P given, 500 units away;
    // the angles at P are then the differences of those directions.
    struct Case {
        const char* name;
        double xp, yp;
        std::array<double, 4> directions;
    } cases[] = {
        {"spread round P", 1000, 2000, {30, 100, 170, 250}},
        {"point 1 due north", -300, 450, {0, 45, 120, 280}},
        {"direction to point 1 beyond 90", 5000, -7000, {135, 200, 260, 330}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<double, 4> x{}, y{};
        for (int k = 0; k < 4; ++k) {
            x[k] = c.xp + 500 * std::cos(c.directions[k] * PiDiv180);
            y[k] = c.yp + 500 * std::sin(c.directions[k] * PiDiv180);
        }
        const double b1 = c.directions[1] - c.directions[0];
        const double b2 = c.directions[2] - c.directions[0];
        const double b3 = c.directions[3] - c.directions[0];
        const Resection r =
            ComputeResection(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], b1, b2, b3);
        EXPECT_NEAR(r.xp1, c.xp, 1e-6);
        EXPECT_NEAR(r.yp1, c.yp, 1e-6);
        EXPECT_NEAR(r.yp2, c.yp, 1e-6);
        EXPECT_NEAR(r.xp2, c.xp, 1e-6);
        EXPECT_NEAR(r.yp3, c.yp, 1e-6);
        EXPECT_NEAR(r.yp4, c.yp, 1e-6);
    }
}

} // namespace
