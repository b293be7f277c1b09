// Levelling station: height differences from the black and the red faces of
// the staffs, their rounded mean and the height of the fore point.
#pragma once

struct LevellingStation {
    double Pr_ch;        // back minus fore, black faces
    double Pr_kr;        // back minus fore, red faces
    double Pr;           // mean of the two, a whole number
    long double Otm_new; // Otm + Pr with a 64-bit significand
};

// Readings and the back point's height Otm in the user's linear unit, no
// scaling anywhere. The mean is rounded half to even; a NaN mean or one
// outside the signed 64-bit range gives Pr = -2^63. Nothing raises.
LevellingStation ComputeLevellingStation(double Otm, double Hz_ch, double Hz_kr, double Hp_ch,
                                         double Hp_kr);
