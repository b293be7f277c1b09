#include "calc/angles.h"

// libquadmath's own declarations; <quadmath.h> sits in GCC's private include
// folder, which clang does not search.
extern "C" {
__float128 sinq(__float128);
__float128 cosq(__float128);
__float128 tanq(__float128);
__float128 atanq(__float128);
__float128 asinq(__float128);
__float128 acosq(__float128);
}

double Sin(double radians) { return static_cast<double>(sinq(radians)); }
double Cos(double radians) { return static_cast<double>(cosq(radians)); }
double Tan(double radians) { return static_cast<double>(tanq(radians)); }
double Atan(double x) { return static_cast<double>(atanq(x)); }
double Asin(double x) { return static_cast<double>(asinq(x)); }
double Acos(double x) { return static_cast<double>(acosq(x)); }
