#include "calc/resection.h"

#include "calc/angles.h"
#include "calc/numtext.h"

ResectionQuantities ComputeResectionQuantities(double x1, double y1, double x2, double y2,
                                               double x3, double y3, double x4, double y4,
                                               double b1, double b2, double b3) {
    ResectionQuantities q{};
    q.cotan_b1 = 1 / Tan(b1 * PiDiv180);
    q.cotan_b2 = 1 / Tan(b2 * PiDiv180);
    q.tan_a1p = ((y2 - y1) * q.cotan_b1 + (y1 - y3) * q.cotan_b2 - x2 + x3) /
                ((x2 - x1) * q.cotan_b1 + (x1 - x3) * q.cotan_b2 + y2 - y3);
    // Only tangents are used below, so the principal value needs no quadrant.
    q.a1_p = Atan(q.tan_a1p) * D180DivPi;
    q.a2_p = q.a1_p + b1;
    q.a3_p = q.a1_p + b2;
    q.a4_p = q.a1_p + b3;

    q.t2 = Tan(q.a2_p * PiDiv180);
    // Line 1 keeps tan_a1p itself, not the tangent of the rounded a1_p.
    Resection& r = q.result;
    r.xp1 = (x1 * q.tan_a1p - x2 * q.t2 + y2 - y1) / (q.tan_a1p - q.t2);
    r.yp1 = (r.xp1 - x1) * q.tan_a1p + y1;
    r.yp2 = q.t2 * (r.xp1 - x2) + y2;

    q.t3 = Tan(q.a3_p * PiDiv180);
    q.t4 = Tan(q.a4_p * PiDiv180);
    r.xp2 = (x3 * q.t3 - x4 * q.t4 + y4 - y3) / (q.t3 - q.t4);
    r.yp3 = q.t3 * (r.xp2 - x3) + y3;
    r.yp4 = q.t4 * (r.xp2 - x4) + y4;
    return q;
}

Resection ComputeResection(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4, double b1, double b2, double b3) {
    return ComputeResectionQuantities(x1, y1, x2, y2, x3, y3, x4, y4, b1, b2, b3).result;
}
