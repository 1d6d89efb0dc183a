// Text of an output format for a row of fixed-point numbers, e.g. "(    3f10.4)".
#pragma once

#include <string>

namespace tk {

// "(" + count in five positions (blanks for 0) + "f" + width + "." + decimals + ")",
// padded with blanks to exactly 27 characters. A value that does not fit in five
// positions is written as five asterisks, as a Fortran I5 edit does.
std::string wrtfmt(long count, long width, long decimals);

// Fortran "(I5)" edit of v: right-adjusted in exactly five positions, five asterisks
// when it does not fit.
std::string format_i5(long v);

}  // namespace tk
