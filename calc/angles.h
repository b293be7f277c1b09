// The trigonometric functions of every calculation, the same bits on every
// system: each is evaluated in quadruple precision by GCC's libquadmath and
// rounded once to double, never taken from the system's maths library.
// Arguments and results in radians; NaN and infinities propagate as IEEE
// says (Sin(inf) is NaN, Asin(2) is NaN), nothing raises.
#pragma once

double Sin(double radians);
double Cos(double radians);
double Tan(double radians);
double Atan(double x);
double Asin(double x);
double Acos(double x);
