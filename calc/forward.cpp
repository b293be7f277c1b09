#include "calc/forward.h"

#include "calc/angles.h"
#include "calc/numtext.h"

ForwardIntersection ComputeForwardIntersection(double x1, double y1, double x2, double y2,
                                               double angle1, double angle2) {
    const double cotan1 = 1 / Tan(angle1 * PiDiv180);
    const double cotan2 = 1 / Tan(angle2 * PiDiv180);
    const double xp = (x1 * cotan2 + x2 * cotan1 - y1 + y2) / (cotan1 + cotan2);
    const double yp = (y1 * cotan2 + y2 * cotan1 + x1 - x2) / (cotan1 + cotan2);
    return {xp, yp};
}
