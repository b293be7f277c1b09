// Number text conventions: the process-wide decimal separator, reading a
// number from a field text and writing numbers as text.
#pragma once

#include <string>
#include <string_view>

// The decimal separator that the three conversions read: one UTF-16 unit.
char16_t DecimalSeparator();
void SetDecimalSeparator(char16_t separator);
// What every task window's creation handler does: the decimal comma.
void SetDecimalComma();

// Degrees to radians and back (nearest doubles to pi/180 and 180/pi).
inline constexpr double PiDiv180 = 0.017453292519943295769;
inline constexpr double D180DivPi = 57.295779513082320877;

// Reads the complete text of a field (UTF-8) as a double. Only U+0020 is
// skipped around the number; overflow gives an infinity, underflow zero.
// Throws Failure "'<text>' is not a valid floating point value".
double ParseReal(std::string_view text);

// One decimal, at most ten significant digits; "INF", "-INF", "NAN".
std::string FormatFixed(double value);
// At most fifteen significant digits, no trailing zeros.
std::string FormatGeneral(double value);
// The same for a value carried with a 64-bit significand.
std::string FormatGeneral(long double value);
