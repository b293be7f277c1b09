// Forward intersection: point P from a base of two known points and the
// angles measured at them towards P.
#pragma once

struct ForwardIntersection {
    double xp;
    double yp;
};

// Coordinates in the user's linear unit, angles in degrees. P lies on the
// left of the base seen from point 1 to point 2. Degenerate angles give
// infinities and NaNs; nothing raises.
ForwardIntersection ComputeForwardIntersection(double x1, double y1, double x2, double y2,
                                               double angle1, double angle2);
