// SPDX-License-Identifier: BSD-3-Clause
// Text of an output format for a row of fixed-point numbers, e.g. "(    3f10.4)".
#pragma once

#include <cstddef>
#include <string>

namespace tk {

// "(" + count in five positions (blanks for 0) + "f" + width + "." + decimals + ")",
// padded with blanks to exactly 27 characters. A value that does not fit in five
// positions is written as five asterisks, as a Fortran I5 edit does.
std::string wrtfmt(long count, long width, long decimals);

// Fortran "(I5)" edit of v: right-adjusted in exactly five positions, five asterisks
// when it does not fit.
std::string format_i5(long long v);

// The "(I5)" edit of v moved to the left (its leading blanks removed) of a text of
// `width` characters padded with blanks: how status numbers are reported in warnings.
std::string i5_left(long long v, std::size_t width);

}  // namespace tk
