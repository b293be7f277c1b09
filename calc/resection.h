// Resection: point P from four known points and three angles measured at P.
#pragma once

struct Resection {
    double xp1; // from the lines through points 1 and 2
    double yp1; // along line 1
    double yp2; // along line 2
    double xp2; // from the lines through points 3 and 4
    double yp3; // along line 3
    double yp4; // along line 4
};

// Every named quantity of one evaluation, for checking the steps.
struct ResectionQuantities {
    double cotan_b1, cotan_b2;
    double tan_a1p;
    double a1_p, a2_p, a3_p, a4_p; // degrees, each fixed only up to 180
    double t2, t3, t4;
    Resection result;
};

// Coordinates in the user's linear unit; b1, b2, b3 in degrees, clockwise at
// P from the direction towards point 1 to points 2, 3 and 4. Equal or zero
// angles and coincident points give infinities and NaNs; nothing raises.
Resection ComputeResection(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4, double b1, double b2, double b3);
ResectionQuantities ComputeResectionQuantities(double x1, double y1, double x2, double y2,
                                               double x3, double y3, double x4, double y4,
                                               double b1, double b2, double b3);
