#include "calc/linear.h"

#include "calc/numtext.h"

#include <cmath>

LinearIntersectionQuantities ComputeLinearIntersectionQuantities(double x1, double y1, double x2,
                                                                 double y2, double s1, double s2) {
    LinearIntersectionQuantities q{};
    q.dx = x2 - x1;
    q.dy = y2 - y1;
    q.b = std::sqrt(q.dx * q.dx + q.dy * q.dy);
    // Principal values only; no quadrant is resolved at either end.
    q.Aa_b = std::asin(q.dy / q.b) * D180DivPi;
    q.Ab_a = std::asin(q.dx / q.b) * D180DivPi;
    q.cosB1 = (q.b * q.b + s1 * s1 - s2 * s2) / (2 * q.b * s1);
    q.cosB2 = (q.b * q.b + s2 * s2 - s1 * s1) / (2 * q.b * s2);
    q.B1 = std::acos(q.cosB1) * D180DivPi;
    q.B2 = std::acos(q.cosB2) * D180DivPi;
    q.Aa_2 = q.Aa_b + q.B1;
    q.Ab_2 = q.Ab_a - q.B2;
    LinearIntersection& r = q.result;
    r.x = std::cos(q.Aa_2 * PiDiv180) * s1 + x1;
    r.y = std::sin(q.Aa_2 * PiDiv180) * s1 + y1;
    r.x10 = std::cos(q.Ab_2 * PiDiv180) * s2 + x2;
    r.y10 = std::sin(q.Ab_2 * PiDiv180) * s2 + y2;
    return q;
}

LinearIntersection ComputeLinearIntersection(double x1, double y1, double x2, double y2, double s1,
                                             double s2) {
    return ComputeLinearIntersectionQuantities(x1, y1, x2, y2, s1, s2).result;
}
